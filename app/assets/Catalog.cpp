/*
 * Keeps a folder of event images in step with a catalogue file. Awake and ReloadCatalog start
 * RunSync, which drives flowCatalogSync: read the stored catalogue, mark which images are on disk,
 * fetch the source catalogue, replace the stored one when the serial differs, then download what
 * is missing. The steps share _catalogDB and the IsDownload marks on its items, and the list
 * methods read the same data. The work is spread over frames in coroutines, so steps that use the
 * component hold a Ref and test it after waiting.
 */
#include "app/assets/Catalog.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/assets/GenerateAssetUrl.h"
#include "app/frame/CancelWith.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TextureDownload.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/DataFolders.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

namespace fs = std::filesystem;

namespace {

// The sync's object went while it waited.
void StillThere(const engine::Ref<Catalog>& self) {
    // A coroutine can resume after its component was destroyed, and touching a member then would
    // be invalid. The exception unwinds the whole chain of steps, and RunSync swallows it without
    // a log line.
    if (!self) throw engine::OperationCanceled();
}

engine::net::HttpClient& Http() {
    return Catalog::client ? *Catalog::client : engine::net::HttpClient::Default();
}

bool IsLocalAddress(const std::string& url) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return url.rfind(Catalog::URI_PREFIX, 0) == 0;
}

std::string ReadLocalFile(const std::string& url, std::size_t limit) {
    // What follows the prefix is used as the path unchanged; percent escapes are not decoded.
    const fs::path path = url.substr(std::char_traits<char>::length(Catalog::URI_PREFIX));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw std::runtime_error("no file " + path.string());
    const auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot read " + path.string() + ": " + ec.message());
    // Tested before the file is opened, so an oversized one is not pulled into memory.
    if (size > limit) throw std::runtime_error(path.string() + " is longer than it may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Writes next to the target and moves the whole file over it.
bool WriteWhole(const fs::path& target, const char* data, std::size_t size, std::string* why) {
    // The part file sits in the target's own folder so that the rename stays on one file system
    // and readers see either the old file or the new one. For the target "list.json" and process
    // 412 it is ".list.json.412.part".
    const fs::path part = target.parent_path() /
                          ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) out.write(data, static_cast<std::streamsize>(size));
        // Flushed before the test, since a full disk may show only when the buffer is written out.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(part, ignored);
            if (why) *why = "cannot write " + part.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        if (why) *why = "cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Images are PNG files well under this.
constexpr std::size_t kMaxImageBytes = 64u << 20;

}  // namespace

void Catalog::VisitFields(engine::FieldVisitor& v) {
    lumo::SingletonComponent<Catalog>::VisitFields(v);
    v.Field("_useLocalCatalog", _useLocalCatalog);
    v.Field("_forceLocalCatalog", _forceLocalCatalog);
    v.Field("_sourceDirectory", _sourceDirectory);
    v.Field("_sourceFilename", _sourceFilename);
    v.Field("_storageFolder", _storageFolder);
    v.Field("_fileName", _fileName);
}

void Catalog::Awake() {
    lumo::SingletonComponent<Catalog>::Awake();
    // A second copy has just removed itself; only the registered one syncs.
    if (Instance() != this) return;
    // The folder has to exist before the sync writes its part files into it.
    safeCreateDirectory(storageDirectory());
    ReloadCatalog();
}

// ---- the sync ----

void Catalog::ReloadCatalog() {
    // The running sync is cancelled before its source is replaced; afterwards nothing here could
    // reach its token any more.
    if (_catalogCts) _catalogCts->Cancel();
    _catalogCts.emplace();
    CancelWith(*_catalogCts, GetGameObject());
    RunSync(engine::Ref<Catalog>(this), _catalogCts->Token()).Forget();
}

engine::Task<> Catalog::RunSync(engine::Ref<Catalog> self, engine::CancellationToken token) {
    // Tells this run from later ones. If run 1 is still unwinding when a reload starts run 2, run
    // 1 finds 2 in syncNumber at its end and leaves syncing true for the newer run.
    const std::uint64_t number = ++self->syncNumber;
    self->syncing = true;
    try {
        auto sync = self->flowCatalogSync(token);
        co_await sync;
    } catch (const engine::OperationCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warning("the event image catalogue was not brought up to date: {}", e.what());
    }
    if (self && self->syncNumber == number) self->syncing = false;
}

// The stored catalogue is loaded first so that the lists have content before any network wait. An
// empty source file name or an empty source text ends the sync early, with that catalogue still in
// use and no image download.
engine::Task<> Catalog::flowCatalogSync(engine::CancellationToken token) {
    engine::Ref<Catalog> self(this);
    {
        auto stored = flowLoadStorageCatalog(token);
        co_await stored;
        StillThere(self);
    }
    if (self->_catalogDB) {
        // Only the IsDownload marks are wanted here, so no list of missing images is built.
        auto check = self->flowImageExistCheck(self->_catalogDB, false, token);
        co_await check;
        StillThere(self);
    }
    // Without either local flag the source is remote. With _useLocalCatalog alone, the local file
    // is read only when nothing is stored yet; with _forceLocalCatalog it is read on each sync. If
    // source stays empty, the stored catalogue goes straight to the image step.
    std::string source;
    if (!self->_useLocalCatalog && !self->_forceLocalCatalog) {
        if (self->_sourceFilename.empty()) co_return;
        auto wait = waitProvisioning(token);
        co_await wait;
        StillThere(self);
        source = GenerateAssetUrl::GenerateUrl(self->_sourceDirectory + "/" + self->_sourceFilename, ".json");
    } else if (!self->_catalogDB || self->_forceLocalCatalog) {
        source = self->localUrl();
    }
    if (!source.empty()) {
        auto download = downloadText(source, token);
        const std::string text = co_await download;
        StillThere(self);
        if (text.empty()) co_return;
        std::shared_ptr<CatalogFile> fresh = self->ParseCatalog(text, "the source catalogue");
        // An equal serial keeps the catalogue already in memory, together with its IsDownload
        // marks. A refused source is null and also changes nothing.
        if (fresh && !(self->_catalogDB && self->_catalogDB->serial == fresh->serial)) {
            // Must happen while the old catalogue is still in _catalogDB, because the deletion
            // goes through downloadedList(), which reads that member.
            if (self->_catalogDB) self->deleteStorageFiles(self->_catalogDB.get(), false);
            // The new catalogue is shown only once it is on disk. If storing fails, the old one is
            // dropped from memory too, since its images have just been deleted.
            if (!self->saveStorage(self->catalogPath(), text)) {
                self->_catalogDB.reset();
                co_return;
            }
            self->_catalogDB = fresh;
        }
    }
    if (self->_catalogDB) {
        // A failed image ends the image step but not the catalogue's use: the lists keep working,
        // and images that are still absent are tried again by the next sync.
        try {
            auto images = self->flowImageSync(self->_catalogDB, token);
            co_await images;
        } catch (const engine::OperationCanceled&) {
        } catch (const std::exception& e) {
            engine::Log::Warning("event images were not all fetched: {}", e.what());
        }
    }
}

// Fills _catalogDB from the stored file. No file is the normal first run and leaves the member as
// it is.
engine::Task<> Catalog::flowLoadStorageCatalog(engine::CancellationToken token) {
    engine::Ref<Catalog> self(this);
    const std::string path = catalogPath();
    if (!checkStorageFileExists(path)) co_return;
    auto read = downloadText(toUri(path), token);
    const std::string text = co_await read;
    StillThere(self);
    // An empty file is treated like one that cannot be parsed.
    std::shared_ptr<CatalogFile> stored =
        text.empty() ? nullptr : self->ParseCatalog(text, "the stored catalogue");
    if (stored) {
        self->_catalogDB = stored;
        co_return;
    }
    // A stored catalogue we cannot read: start over as on a first run.
    self->deleteStorageFiles(nullptr, true);
    self->_catalogDB.reset();
}

// Sets IsDownload from what is really on disk and, if createList is set, returns the items without
// a file. It handles one item per frame to keep frames short, so 200 items take at least 200
// frames.
engine::Task<std::vector<std::shared_ptr<ImageInfo>>> Catalog::flowImageExistCheck(
    std::shared_ptr<CatalogFile> catalog, bool createList, engine::CancellationToken token) {
    engine::Ref<Catalog> self(this);
    std::vector<std::shared_ptr<ImageInfo>> missing;
    for (const auto& item : catalog->items) {
        item->IsDownload = checkStorageFileExists(self->ConvertImageFilePath(*item));
        if (!item->IsDownload && createList) missing.push_back(item);
        auto next = engine::NextFrame(engine::Phase::Update, token);
        co_await next;
        StillThere(self);
    }
    co_return missing;
}

// Downloads the images without a file one after another. The first failure is thrown to
// flowCatalogSync and skips the rest; images saved before it stay on disk and keep their mark.
engine::Task<> Catalog::flowImageSync(std::shared_ptr<CatalogFile> catalog, engine::CancellationToken token) {
    engine::Ref<Catalog> self(this);
    auto check = flowImageExistCheck(catalog, true, token);
    const std::vector<std::shared_ptr<ImageInfo>> missing = co_await check;
    StillThere(self);
    if (missing.empty()) co_return;
    // Local images need no server address, so only a remote catalogue waits for provisioning.
    if (!catalog->local) {
        auto wait = waitProvisioning(token);
        co_await wait;
        StillThere(self);
    }
    for (const auto& item : missing) {
        const std::string address =
            catalog->local ? toUri(self->localDirectory() + "/" + item->file)
                           : GenerateAssetUrl::GenerateUrl(self->_sourceDirectory + "/" + item->file, "");
        auto download = downloadTexture(address, token);
        engine::Texture* texture = co_await download;
        // StillThere would throw without freeing the texture, so this check destroys it first.
        if (!self) {
            engine::DestroyImmediate(texture);
            throw engine::OperationCanceled();
        }
        // The failure is held back so that the texture is destroyed on every path, including a
        // cancelled frame wait, before the exception goes on.
        std::exception_ptr failure;
        try {
            self->saveStorage(self->ConvertImageFilePath(*item), *texture);
            item->IsDownload = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            try {
                auto next = engine::NextFrame(engine::Phase::Update, token);
                co_await next;
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // One downloaded texture at a time.
        engine::DestroyImmediate(texture);
        if (failure) std::rethrow_exception(failure);
        StillThere(self);
    }
}

engine::Task<> Catalog::waitProvisioning(engine::CancellationToken token) {
    // Polled once per frame with no time limit; apart from provisioning itself, only an exception
    // from the frame wait, such as cancellation, ends it.
    while (!CommonDataProvider::Instance().Provisioning()) {
        auto next = engine::NextFrame(engine::Phase::Update, token);
        co_await next;
    }
}

engine::Task<std::string> Catalog::downloadText(std::string url, engine::CancellationToken token) {
    // The same size limit holds for both sources: a local file is measured before reading, a
    // response body once it has arrived.
    if (IsLocalAddress(url)) co_return ReadLocalFile(url, CatalogFile::kMaxTextBytes);
    engine::net::HttpRequest request = engine::net::HttpRequest::Get(url);
    auto send = Http().SendAsync(request, token);
    const engine::net::HttpResponse response = co_await send;
    if (!response.Ok()) throw std::runtime_error("cannot read " + url + ": " + response.error);
    if (response.body.size() > CatalogFile::kMaxTextBytes)
        throw std::runtime_error(url + " is longer than a catalogue may be");
    co_return response.body;
}

// Throws rather than returning null when the picture cannot be read or fetched. The caller has to
// destroy the texture, as flowImageSync does.
engine::Task<engine::Texture*> Catalog::downloadTexture(std::string url, engine::CancellationToken token) {
    if (IsLocalAddress(url)) {
        const std::string bytes = ReadLocalFile(url, kMaxImageBytes);
        std::string error;
        engine::Texture* texture = engine::Texture::CreateFromImage(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            &error);
        if (!texture) throw std::runtime_error(url + " is not a picture: " + error);
        co_return texture;
    }
    engine::net::HttpRequest request = engine::net::HttpRequest::Get(url);
    auto download = engine::net::DownloadTextureAsync(Http(), request, token);
    const engine::net::TextureDownloadResult result = co_await download;
    if (!result.Ok()) throw std::runtime_error("cannot fetch " + url + ": " + result.response.error);
    co_return result.texture.Get();
}

// Returns null for anything unusable and logs why, with `what` naming the source in the message.
// Callers therefore need only a null test.
std::shared_ptr<CatalogFile> Catalog::ParseCatalog(const std::string& text, const char* what) {
    try {
        auto parsed = std::make_shared<CatalogFile>(CatalogFile::Parse(text));
        parsed->Initialize();
        // Images and the catalogue share one folder. With _fileName "events", an image called
        // "events.json" would overwrite the stored catalogue, so the whole catalogue is refused.
        const std::string reserved = _fileName + ".json";
        for (const auto& item : parsed->items) {
            if (item->Name() == reserved)
                throw CatalogFormatError("an image would take the stored catalogue's name \"" + reserved +
                                         "\"");
        }
        return parsed;
    } catch (const std::exception& e) {
        engine::Log::Warning("{} was refused: {}", what, e.what());
        return nullptr;
    }
}

// ---- lists ----

std::vector<CatalogItem> Catalog::ItemList(const std::function<bool(const ImageInfo&)>& filter) {
    std::vector<CatalogItem> out;
    if (!_catalogDB) return out;
    for (const auto& item : _catalogDB->items) {
        // Each entry refers to this component and shares the ImageInfo, so no image record is
        // copied. A null filter accepts everything.
        if (!filter || filter(*item)) out.emplace_back(this, item);
    }
    return out;
}

std::vector<CatalogItem> Catalog::catalogList() {
    return ItemList(nullptr);
}

std::vector<CatalogItem> Catalog::downloadedList() {
    return ItemList([](const ImageInfo& i) { return i.IsDownload; });
}

// ---- paths ----

std::string Catalog::storageDirectory() {
    // Worked out on first use and then kept; changing _storageFolder later does not move the
    // folder.
    if (_storageDirectory.empty())
        _storageDirectory = (engine::DataFolders::PersistentDataPath() / _storageFolder).string();
    return _storageDirectory;
}

std::string Catalog::catalogPath() {
    if (_catalogPath.empty()) _catalogPath = storageDirectory() + "/" + _fileName + ".json";
    return _catalogPath;
}

std::string Catalog::localDirectory() const {
    return (engine::DataFolders::StreamingAssetsPath() / _storageFolder).string();
}

std::string Catalog::localCatalogPath() const {
    return localDirectory() + "/" + _fileName + ".json";
}

std::string Catalog::ConvertImageFilePath(ImageInfo& image) const {
    // This method is const and cannot fill the cache, so it builds the same path itself when
    // storageDirectory() has not run yet.
    const std::string folder = _storageDirectory.empty()
                                   ? (engine::DataFolders::PersistentDataPath() / _storageFolder).string()
                                   : _storageDirectory;
    return folder + "/" + image.Name();
}

void Catalog::safeCreateDirectory(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) engine::DataFolders::EnsurePrivateDirectory(path);
}

bool Catalog::checkStorageFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// ---- files ----

bool Catalog::saveStorage(const std::string& path, const std::string& text) {
    // Empty text is not written and counts as success, which leaves an existing file alone.
    if (text.empty()) return true;
    std::string why;
    if (!WriteWhole(path, text.data(), text.size(), &why)) {
        engine::Log::Warning("the catalogue was not stored: {}", why);
        return false;
    }
    return true;
}

void Catalog::saveStorage(const std::string& path, const engine::Texture& texture) {
    const std::vector<std::uint8_t> png = engine::PngCodec::EncodeToPNG(texture);
    if (png.empty()) return;
    std::string why;
    // Unlike the text overload, a failed write throws, so flowImageSync does not mark the image as
    // downloaded.
    if (!WriteWhole(path, reinterpret_cast<const char*>(png.data()), png.size(), &why))
        throw std::runtime_error(why);
}

void Catalog::deleteStorageFiles(const CatalogFile* catalog, bool isCatalogBroken) {
    std::error_code ec;
    // With no catalogue to go by, or a broken one, the folder itself is the only guide to what was
    // stored, so its files are cleared, the stored catalogue among them.
    if (!catalog || isCatalogBroken) {
        const fs::path folder = storageDirectory();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code one;
            // Subfolders are left alone, and for a symbolic link the link is removed, not what it
            // points to.
            if (it->is_regular_file(one) || it->is_symlink(one)) fs::remove(it->path(), one);
        }
        return;
    }
    // Removes just the images marked as downloaded; the stored catalogue file stays until it is
    // replaced. A file that cannot be removed is skipped without stopping the others.
    for (const CatalogItem& item : downloadedList()) {
        std::error_code one;
        fs::remove(item.filePathNoUri(), one);
    }
}

}  // namespace mirova
