/*
 * Opens a container of named assets, checks its header and table up front, and reads, checksums
 * and decodes entries on demand. OpenState builds a State from a stream; a load then finds the
 * record index, reads its blobs and has Decode turn them into cached objects. Synchronous loads
 * read inside Decode, while asynchronous ones read on a worker and decode after the await. The
 * State is shared with loads under way, so it outlives the bundle if need be. The mutex guards the
 * stream alone; the unloaded flag and object caches belong to the main thread.
 */
#include "engine/bundle/AssetBundle.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/bundle/BundleError.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/MemoryReadStream.h"
#include "engine/core/World.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace engine {

namespace bf = bundle_format;

namespace {

// A stored byte range. The offset counts from the start of the stream, not from the end of the
// table, and the checksum covers the bytes as stored.
struct Blob {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

struct SubRecord {
    std::string name;
    std::string type;
    Blob blob;
};

// One table entry. Sub-assets keep table order, and elsewhere part 0 means the main blob while
// part i means subs[i - 1].
struct Record {
    std::string path;
    std::string key;  // case-folded path
    std::string name; // file name without extension: the object's name
    std::string type;
    Blob blob;
    std::vector<SubRecord> subs;
};

// Other kinds get the "damaged bundle" prefix, which suits Corrupt only. Io and NotFound errors
// are therefore thrown directly, with their own wording.
[[noreturn]] void Fail(BundleErrorKind kind, const std::string& what) {
    const char* prefix = kind == BundleErrorKind::NotABundle ? "not a bundle: " : "damaged bundle: ";
    if (kind == BundleErrorKind::Truncated) prefix = "truncated bundle: ";
    if (kind == BundleErrorKind::UnsupportedVersion) prefix = "unsupported bundle: ";
    throw BundleError(kind, prefix + what);
}

// Reads the table with a bounds check before every field.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Little-endian, for sizes up to 8: the bytes 34 12 read as 0x1234. The position moves only
    // after the bounds check has passed.
    std::uint64_t Uint(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    // A string is a 2-byte length followed by that many bytes, without a terminator. An empty
    // string is refused, and so is one over the caller's limit, even if the table has room for it.
    std::string String(std::size_t maxBytes, const char* what) {
        const auto n = static_cast<std::size_t>(Uint(2));
        if (n == 0 || n > maxBytes) Fail(BundleErrorKind::Corrupt, std::string(what) + " length out of range");
        Need(n);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    void Need(std::size_t n) const {
        // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
        // huge n.
        if (n > bytes_.size() - pos_) Fail(BundleErrorKind::Corrupt, "table ends inside a record");
    }
    // A view, not a copy: the table buffer must outlive the cursor. The strings handed out are
    // copies and may outlive both.
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Does no bounds check, unlike Cursor. It is for the fixed-size header array, where the offsets
// are constants.
std::uint64_t Le(const std::uint8_t* p, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Reads the 20 bytes that describe a blob and refuses a range outside the data area, so later
// reads can use offset and size as they are.
Blob ReadBlobInfo(Cursor& c, std::uint64_t dataStart, std::uint64_t total) {
    Blob b;
    b.offset = c.Uint(8);
    b.size = c.Uint(8);
    b.crc = static_cast<std::uint32_t>(c.Uint(4));
    if (b.size > bf::kMaxBlobSize) Fail(BundleErrorKind::Corrupt, "entry size out of range");
    // The offset is compared with total first, so total - b.offset cannot wrap. With a total of
    // 100 and an offset of 90, size 10 fits and 11 is refused. An empty blob at offset 100 passes.
    if (b.offset < dataStart || b.offset > total || b.size > total - b.offset) {
        Fail(BundleErrorKind::Corrupt, "entry lies outside the bundle");
    }
    return b;
}

std::string StemOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Only the last extension goes: "ui/icon.large.png" gives "icon.large". A leading dot is not
    // an extension, so ".hidden" stays whole.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

// All that a bundle and its running loads share. Records and name maps do not change once
// OpenState returns, which is why workers may read them without the mutex.
struct AssetBundle::State {
    // Stream and table: the stream is shared with worker reads, under the mutex.
    std::mutex streamMutex;
    // Null once the bundle is unloaded. Check it under the mutex, as Unload may reset it between
    // two reads of the same load.
    std::unique_ptr<SeekableStream> stream;
    std::vector<Record> records;
    std::vector<BundleEntryInfo> infos;
    std::map<std::string, std::size_t, std::less<>> byKey;
    // Holds both the file name and the name without extension, folded. Where two entries share
    // one, the earlier in the table keeps it.
    std::map<std::string, std::size_t, std::less<>> byShortName;

    // Main thread only.
    bool unloaded = false;
    // Per record index, one slot for the main asset and one for each sub-asset. A slot is empty if
    // that part was not loaded yet or its object is gone.
    std::map<std::size_t, std::vector<Ref<Object>>> loaded;
    // Objects handed to the World, remembered so that Unload can destroy them.
    std::vector<Ref<Object>> adopted;
    std::vector<std::unique_ptr<Object>> owned;  // when no World runs

    // A full path wins over a short name, so an entry stored at the top level as "icon" is found
    // before "ui/icon.png".
    std::optional<std::size_t> Find(std::string_view name) const {
        const std::string key = bf::FoldCase(name);
        if (auto it = byKey.find(key); it != byKey.end()) return it->second;
        if (auto it = byShortName.find(key); it != byShortName.end()) return it->second;
        return std::nullopt;
    }

    // Thread-safe: reads one blob and checks its CRC.
    std::vector<std::uint8_t> ReadBlob(const Blob& b, const std::string& what) {
        // The size was capped when the table was read, which bounds this allocation.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(b.size));
        {
            // Held for the whole read, so reads from several loads take turns and Unload cannot
            // destroy the stream in the middle of one.
            std::lock_guard lock(streamMutex);
            if (!stream) throw BundleError(BundleErrorKind::Io, "bundle was unloaded");
            try {
                stream->ReadExactlyAt(b.offset, bytes.data(), bytes.size());
            } catch (const StreamError& e) {
                throw BundleError(BundleErrorKind::Io, std::string("cannot read bundle entry ") + what + ": " + e.what());
            }
        }
        // Computed after the lock is released, so a large blob's checksum does not hold up other
        // readers.
        if (bf::Crc32(bytes) != b.crc) Fail(BundleErrorKind::Corrupt, "entry " + what + " fails its checksum");
        return bytes;
    }

    // Runs on a worker. The blobs come back in slot order, main first, and Decode relies on that
    // when it indexes them.
    std::vector<std::vector<std::uint8_t>> ReadRecord(std::size_t index, bool withSubs, AssetBundleRequest* progress) {
        const Record& r = records[index];
        std::vector<std::vector<std::uint8_t>> out;
        const std::size_t parts = withSubs ? 1 + r.subs.size() : 1;
        out.push_back(ReadBlob(r.blob, r.path));
        if (progress) progress->SetProgress(0.9f / static_cast<float>(parts));
        if (withSubs) {
            for (std::size_t i = 0; i < r.subs.size(); ++i) {
                out.push_back(ReadBlob(r.subs[i].blob, r.path + ">" + r.subs[i].name));
                // Reading fills the first 0.9 of the progress and leaves the rest for decoding.
                // With 3 sub-assets there are 4 parts, so the steps are 0.225, 0.45, 0.675 and
                // 0.9; i + 2 counts the main blob and the one just read.
                if (progress) progress->SetProgress(0.9f * static_cast<float>(i + 2) / static_cast<float>(parts));
            }
        }
        return out;
    }

    // Gives a decoded object its owner, the current World or else this State, and returns a
    // reference to it. A null object gives an empty reference and is not recorded.
    Ref<Object> Keep(std::unique_ptr<Object> object) {
        if (!object) return {};
        if (World* world = World::CurrentOrNull()) {
            Object* raw = world->AdoptAsset(std::move(object));
            adopted.emplace_back(raw);
            return Ref<Object>(raw);
        }
        owned.push_back(std::move(object));
        // Growing the vector moves the unique_ptrs but not the objects, so references given out
        // earlier stay good.
        return Ref<Object>(owned.back().get());
    }

    // Main thread: decodes what was read, or returns the objects still alive from an earlier load.
    std::vector<Ref<Object>> Decode(std::size_t index, std::vector<std::vector<std::uint8_t>>* blobs, bool withSubs) {
        const Record& r = records[index];
        const std::size_t wanted = withSubs ? 1 + r.subs.size() : 1;
        auto& cache = loaded[index];
        // Sized for all sub-assets even when just the main one is wanted, so a later load with
        // sub-assets reuses the main object.
        cache.resize(1 + r.subs.size());
        for (std::size_t i = 0; i < wanted; ++i) {
            // A live object is returned again, even if an asynchronous load has just read its
            // bytes once more; those are then ignored.
            if (cache[i]) continue;
            std::vector<std::uint8_t> local;
            // No blobs means a synchronous load, which reads here and only for the slots that are
            // empty.
            if (blobs == nullptr) {
                local = i == 0 ? ReadBlob(r.blob, r.path) : ReadBlob(r.subs[i - 1].blob, r.path + ">" + r.subs[i - 1].name);
            }
            const auto& bytes = blobs ? (*blobs)[i] : local;
            // The record's strings are passed as views, and bytes may refer to local, so both have
            // to last until the decoder returns.
            AssetData data{r.path, i == 0 ? std::string_view(r.name) : std::string_view(r.subs[i - 1].name),
                           i == 0 ? std::string_view(r.type) : std::string_view(r.subs[i - 1].type), bytes};
            // If a later part throws, the parts before it stay cached. A decoder that returns null
            // leaves the slot empty, so the next load tries again.
            cache[i] = Keep(AssetTypeRegistry::Decode(data));
        }
        return std::vector<Ref<Object>>(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(wanted));
    }
};

namespace {

// Checks go from the outside in: magic, header length, header checksum, version, sizes, table
// checksum, then the records. Each step relies on the ones before it, so the order matters both
// for the error kind reported and for the bounds on later reads and allocations.
std::shared_ptr<AssetBundle::State> OpenState(std::unique_ptr<SeekableStream> stream) {
    if (!stream) throw BundleError(BundleErrorKind::Io, "no stream to open a bundle from");
    auto state = std::make_shared<AssetBundle::State>();
    const std::uint64_t length = stream->Length();
    std::array<std::uint8_t, bf::kHeaderSize> header{};
    // A stream shorter than a header is read as far as it goes, so that the checks below can tell
    // a cut-off bundle from some other file.
    const std::size_t headLen = static_cast<std::size_t>(std::min<std::uint64_t>(length, bf::kHeaderSize));
    try {
        stream->ReadExactlyAt(0, header.data(), headLen);
    } catch (const StreamError& e) {
        throw BundleError(BundleErrorKind::Io, std::string("cannot read bundle header: ") + e.what());
    }
    // Compares as much of the magic as there is. Three bytes that match its start go on to be
    // reported as truncated; three others, or an empty stream, are not a bundle.
    const std::size_t magicLen = std::min(headLen, bf::kMagic.size());
    if (magicLen == 0 || !std::equal(bf::kMagic.begin(), bf::kMagic.begin() + static_cast<std::ptrdiff_t>(magicLen), header.begin())) {
        Fail(BundleErrorKind::NotABundle, "wrong magic number");
    }
    if (headLen < bf::kHeaderSize) Fail(BundleErrorKind::Truncated, "shorter than its header");
    // The checksum at offset 32 covers the 32 bytes before it. It is tested before any field is
    // used, so a garbled header is not mistaken for an unknown version.
    if (bf::Crc32({header.data(), 32}) != static_cast<std::uint32_t>(Le(header.data() + 32, 4))) {
        Fail(BundleErrorKind::NotABundle, "header checksum does not match");
    }
    const auto version = static_cast<std::uint16_t>(Le(header.data() + 8, 2));
    const auto flags = static_cast<std::uint16_t>(Le(header.data() + 10, 2));
    if (version != bf::kVersion || flags != 0) {
        Fail(BundleErrorKind::UnsupportedVersion, "format version " + std::to_string(version));
    }
    const auto count = static_cast<std::uint32_t>(Le(header.data() + 12, 4));
    const auto tocSize = static_cast<std::uint32_t>(Le(header.data() + 16, 4));
    const auto tocCrc = static_cast<std::uint32_t>(Le(header.data() + 20, 4));
    const std::uint64_t total = Le(header.data() + 24, 8);
    // After these two checks total equals the stream's length, which is at least a full header, so
    // total - kHeaderSize below cannot wrap.
    if (total > length) Fail(BundleErrorKind::Truncated, "stream is shorter than the bundle");
    if (total < length) Fail(BundleErrorKind::Corrupt, "bytes after the end of the bundle");
    if (tocSize > bf::kMaxTocSize || tocSize > total - bf::kHeaderSize) Fail(BundleErrorKind::Corrupt, "table size out of range");
    // The product is taken in 64 bits. A count that could not fit the table even with minimal
    // records is refused before memory is reserved for it.
    if (count > bf::kMaxEntries || std::uint64_t{count} * bf::kMinRecordSize > tocSize) {
        Fail(BundleErrorKind::Corrupt, "entry count out of range");
    }
    std::vector<std::uint8_t> toc(tocSize);
    try {
        stream->ReadExactlyAt(bf::kHeaderSize, toc.data(), toc.size());
    } catch (const StreamError& e) {
        throw BundleError(BundleErrorKind::Io, std::string("cannot read bundle table: ") + e.what());
    }
    if (bf::Crc32(toc) != tocCrc) Fail(BundleErrorKind::Corrupt, "table checksum does not match");

    // Data begins right after the table, and a blob with a smaller offset is refused, so no entry
    // can overlap the header or table.
    const std::uint64_t dataStart = bf::kHeaderSize + std::uint64_t{tocSize};
    Cursor c(toc);
    state->records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Record r;
        r.path = c.String(bf::kMaxPathBytes, "path");
        r.type = c.String(bf::kMaxTypeBytes, "type");
        r.blob = ReadBlobInfo(c, dataStart, total);
        const auto subCount = static_cast<std::size_t>(c.Uint(2));
        if (subCount > bf::kMaxSubAssets) Fail(BundleErrorKind::Corrupt, "sub-asset count out of range");
        for (std::size_t s = 0; s < subCount; ++s) {
            SubRecord sub;
            sub.name = c.String(bf::kMaxSubAssetNameBytes, "sub-asset name");
            sub.type = c.String(bf::kMaxTypeBytes, "sub-asset type");
            sub.blob = ReadBlobInfo(c, dataStart, total);
            r.subs.push_back(std::move(sub));
        }
        r.key = bf::FoldCase(r.path);
        r.name = StemOf(r.path);
        // Paths that differ only in case share a key and count as duplicates. The stored index i
        // is right because the record is pushed directly afterwards, so records must not be
        // skipped or reordered here.
        if (!state->byKey.emplace(r.key, i).second) Fail(BundleErrorKind::Corrupt, "duplicate entry path");
        state->records.push_back(std::move(r));
    }
    if (!c.AtEnd()) Fail(BundleErrorKind::Corrupt, "table has bytes after its last record");

    for (std::size_t i = 0; i < state->records.size(); ++i) {
        const Record& r = state->records[i];
        const std::string file = r.key.substr(r.key.find_last_of('/') == std::string::npos ? 0 : r.key.find_last_of('/') + 1);
        // emplace leaves an existing name alone. With "ui/icon.png" before "hud/icon.png", both
        // "icon.png" and "icon" lead to the first, and the second needs its full path.
        state->byShortName.emplace(file, i);
        state->byShortName.emplace(bf::FoldCase(r.name), i);
        BundleEntryInfo info{r.path, r.type, r.blob.size, {}};
        for (const auto& s : r.subs) info.subAssetNames.push_back(s.name);
        state->infos.push_back(std::move(info));
    }
    state->stream = std::move(stream);
    return state;
}

// Worker results carry their failure instead of throwing across the await:
// the hand-back then needs no try block around co_await.
template <class T>
struct Outcome {
    // Meaningful only while error is null; otherwise it is just default-constructed.
    T value{};
    std::exception_ptr error;
};

// Opens the bundle on a worker and completes the request after the await. The shared holder keeps
// the lambda copyable although the stream itself can only be moved.
Task<> RunCreate(std::shared_ptr<std::unique_ptr<SeekableStream>> holder,
                 std::shared_ptr<AssetBundleCreateRequest> request) {
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    auto work = RunOnWorker([holder] {
        Outcome<std::shared_ptr<AssetBundle::State>> o;
        try {
            o.value = OpenState(std::move(*holder));
        } catch (...) {
            o.error = std::current_exception();
        }
        return o;
    });
    auto outcome = co_await work;
    if (outcome.error) {
        request->Fail(outcome.error);
    } else {
        request->Complete(AssetBundle::Wrap(std::move(outcome.value)));
    }
}

// Reads on a worker and decodes after the await, where the main-thread members of State may be
// used. Holding the State by shared_ptr lets the load finish even if the AssetBundle is destroyed
// meanwhile.
Task<> RunLoad(std::shared_ptr<AssetBundle::State> state, std::size_t index, bool withSubs,
               std::shared_ptr<AssetBundleRequest> request) {
    // The worker holds the request too, so progress has somewhere to go even
    // if the app ends while it reads.
    auto work = RunOnWorker([state, index, withSubs, request] {
        Outcome<std::vector<std::vector<std::uint8_t>>> o;
        try {
            o.value = state->ReadRecord(index, withSubs, request.get());
        } catch (...) {
            o.error = std::current_exception();
        }
        return o;
    });
    auto outcome = co_await work;
    if (outcome.error) {
        request->Fail(outcome.error);
        co_return;
    }
    // Unload may have run after the last read succeeded. Decoding now would refill the caches it
    // has cleared and create objects it no longer tracks.
    if (state->unloaded) {
        request->Fail(std::make_exception_ptr(BundleError(BundleErrorKind::Io, "bundle was unloaded during the load")));
        co_return;
    }
    // Decoding can throw too, and nobody awaits this forgotten task, so the error has to go into
    // the request.
    try {
        request->Complete(state->Decode(index, &outcome.value, withSubs));
    } catch (...) {
        request->Fail(std::current_exception());
    }
}

}  // namespace

AssetBundle::AssetBundle(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<AssetBundle> AssetBundle::Wrap(std::shared_ptr<State> state) {
    // The constructor is private, which rules out make_unique and is why RunCreate, a free
    // function, comes through here.
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(state)));
}
// This is not Unload(true): objects adopted by a World stay there. Objects in owned go when the
// last holder of the State lets go.
AssetBundle::~AssetBundle() = default;

std::unique_ptr<AssetBundle> AssetBundle::LoadFromStream(std::unique_ptr<SeekableStream> stream) {
    return std::unique_ptr<AssetBundle>(new AssetBundle(OpenState(std::move(stream))));
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
    return LoadFromStream(std::make_unique<MemoryReadStream>(std::move(bytes)));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromStreamAsync(std::unique_ptr<SeekableStream> stream) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // A null stream is not caught here. OpenState refuses it on the worker, so the caller sees a
    // failed request instead of an exception.
    auto holder = std::make_shared<std::unique_ptr<SeekableStream>>(std::move(stream));
    RunCreate(holder, request).Forget();
    return request;
}

bool AssetBundle::Contains(std::string_view name) const { return !state_->unloaded && state_->Find(name).has_value(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    // These are the folded keys; Entries gives the paths as written. Both lists still answer after
    // Unload, which leaves the table in place.
    for (const auto& r : state_->records) out.push_back(r.key);
    return out;
}

const std::vector<BundleEntryInfo>& AssetBundle::Entries() const { return state_->infos; }

Object* AssetBundle::LoadAsset(std::string_view name) {
    if (state_->unloaded) return nullptr;
    const auto index = state_->Find(name);
    if (!index) return nullptr;
    // The pointer outlives the temporary vector because the World or the State owns the object. It
    // is null as well if the decoder produced nothing.
    return state_->Decode(*index, nullptr, false).front().Get();
}

std::vector<Object*> AssetBundle::LoadAssetWithSubAssets(std::string_view name) {
    std::vector<Object*> out;
    if (state_->unloaded) return out;
    const auto index = state_->Find(name);
    if (!index) return out;
    for (const auto& r : state_->Decode(*index, nullptr, true)) {
        // Parts that decoded to nothing are dropped, so positions in the result need not line up
        // with subAssetNames.
        if (r) out.push_back(r.Get());
    }
    return out;
}

namespace {

// Reports an unloaded bundle or an unknown name through the request, where the synchronous loads
// return null or an empty list.
std::shared_ptr<AssetBundleRequest> StartLoad(const std::shared_ptr<AssetBundle::State>& state, std::string_view name,
                                              bool withSubs) {
    auto request = std::make_shared<AssetBundleRequest>();
    if (state->unloaded) {
        request->Fail(std::make_exception_ptr(BundleError(BundleErrorKind::Io, "bundle is unloaded")));
        return request;
    }
    // The name is resolved to an index before returning, so the caller's string need not outlive
    // this call.
    const auto index = state->Find(name);
    if (!index) {
        request->Fail(std::make_exception_ptr(
            BundleError(BundleErrorKind::NotFound, "no asset \"" + std::string(name) + "\" in the bundle")));
        return request;
    }
    RunLoad(state, *index, withSubs, request).Forget();
    return request;
}

}  // namespace

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name) {
    return StartLoad(state_, name, false);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name) {
    return StartLoad(state_, name, true);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // The first call decides: Unload(true) after Unload(false) destroys nothing.
    if (state_->unloaded) return;
    state_->unloaded = true;
    {
        // Waits for a blob read under way. A load with more blobs to read then finds no stream and
        // fails with Io.
        std::lock_guard lock(state_->streamMutex);
        state_->stream.reset();
    }
    if (unloadAllLoadedObjects) {
        World* world = World::CurrentOrNull();
        for (auto& r : state_->adopted) {
            // A reference is empty if its object was already destroyed elsewhere, so that one is
            // skipped.
            if (world && r) world->DestroyImmediate(r.Get());
        }
        // Without unloadAllLoadedObjects these stay alive, but only as long as the State does,
        // since no World owns them.
        state_->owned.clear();
    }
    state_->adopted.clear();
    state_->loaded.clear();
}

bool AssetBundle::IsUnloaded() const { return state_->unloaded; }

}  // namespace engine
