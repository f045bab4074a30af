#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/assets/CatalogFile.h"
#include "app/assets/CatalogItem.h"
#include "app/frame/lumo/SingletonComponent.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Texture.h"

namespace engine::net {
class HttpClient;
}

namespace mirova {

// The event images kept on the device, described by a small JSON catalogue.
// When the component is made it reads the stored catalogue, picks a source
// catalogue (the one packaged with the app, or the asset server's), takes the
// source in place of the stored one when its serial differs (deleting the
// images fetched for the old one), then fetches every listed image that is not
// on the device yet and keeps it as a PNG file. Main thread only; the work is
// spread over frames, one image a frame.
//
// Files: <persistent data>/<storage folder>/<file name>.json (the stored
// catalogue, the received text as it came) and one PNG file per image, named
// after its relative path with "/" turned into "_". The packaged catalogue is
// <streaming assets>/<storage folder>/<file name>.json, its images beside it;
// the asset server's is <asset URL>/<source directory>/<source file name>.json,
// its images in the same folder.
class Catalog : public lumo::SingletonComponent<Catalog> {
public:
    static constexpr const char* URI_PREFIX = "jar:file://";

    // Settings, stored with the scene.
    bool _useLocalCatalog = true;    // prefer the catalogue packaged with the app
    bool _forceLocalCatalog = true;  // always read the packaged catalogue
    std::string _sourceDirectory = "Event";
    std::string _sourceFilename = "ImageList";
    std::string _storageFolder = "catalogs";
    std::string _fileName = "Catalog";

    // The client of remote reads (tests may set their own; null: HttpClient::Default()).
    static inline engine::net::HttpClient* client = nullptr;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    // Cancels a running sync and starts a new one.
    void ReloadCatalog();

    // One item per entry of the catalogue in force, in its order (empty when none is).
    std::vector<CatalogItem> catalogList();
    // The same, only the entries whose file is on the device.
    std::vector<CatalogItem> downloadedList();
    std::vector<CatalogItem> ItemList(const std::function<bool(const ImageInfo&)>& filter);

    // The catalogue in force (nullptr when there is none yet).
    const CatalogFile* CatalogInForce() const { return _catalogDB.get(); }
    // A sync is under way.
    bool IsSyncing() const { return syncing; }

    // Paths.
    std::string storageDirectory();
    std::string catalogPath();
    std::string catalogPathUri() { return toUri(catalogPath()); }
    std::string localDirectory() const;
    std::string localDirectoryUrl() const { return toUri(localDirectory()); }
    std::string localCatalogPath() const;
    std::string localUrl() const { return toUri(localCatalogPath()); }
    const std::string& fileName() const { return _fileName; }
    std::string ConvertImageFilePath(ImageInfo& image) const;
    static std::string toUri(const std::string& path) { return URI_PREFIX + path; }
    static void safeCreateDirectory(const std::string& path);
    static bool checkStorageFileExists(const std::string& path);

    // Files. Each write goes to a temporary file first and replaces the target
    // only when whole, so a cut-off write never passes for a stored file.
    // Nothing is written for an empty text; false when writing failed.
    bool saveStorage(const std::string& path, const std::string& text);
    // Encodes the texture as PNG; throws std::runtime_error when the file cannot be written.
    void saveStorage(const std::string& path, const engine::Texture& texture);
    // No catalogue, or a broken one: every file directly in the storage folder.
    // Otherwise the files of the entries of the catalogue in force marked present.
    // Files that cannot be deleted are skipped.
    void deleteStorageFiles(const CatalogFile* catalog, bool isCatalogBroken);

    // Steps of the sync; each honours the token at its waits (OperationCanceled).
    engine::Task<> flowCatalogSync(engine::CancellationToken token);
    engine::Task<> flowLoadStorageCatalog(engine::CancellationToken token);
    engine::Task<std::vector<std::shared_ptr<ImageInfo>>> flowImageExistCheck(
        std::shared_ptr<CatalogFile> catalog, bool createList, engine::CancellationToken token);
    engine::Task<> flowImageSync(std::shared_ptr<CatalogFile> catalog, engine::CancellationToken token);
    static engine::Task<> waitProvisioning(engine::CancellationToken token);
    // A "jar:file://" address is read from the device; anything else with an
    // HTTP GET. Failures are raised (std::runtime_error with the reason).
    static engine::Task<std::string> downloadText(std::string url, engine::CancellationToken token);
    // The same for a picture; the texture is owned by the World.
    static engine::Task<engine::Texture*> downloadTexture(std::string url, engine::CancellationToken token);

    // Parses and initialises a catalogue text; nullptr (logged) when it is not
    // one we can use. An image named like the stored catalogue is refused too.
    std::shared_ptr<CatalogFile> ParseCatalog(const std::string& text, const char* what);

private:
    static engine::Task<> RunSync(engine::Ref<Catalog> self, engine::CancellationToken token);

    std::string _storageDirectory;
    std::string _catalogPath;
    std::shared_ptr<CatalogFile> _catalogDB;
    std::optional<engine::CancellationTokenSource> _catalogCts;
    bool syncing = false;
    std::uint64_t syncNumber = 0;
};

}  // namespace mirova
