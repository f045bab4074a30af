#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/AssetBundleCreateRequest.h"
#include "engine/bundle/AssetBundleRequest.h"
#include "engine/bundle/SeekableStream.h"
#include "engine/core/Object.h"

namespace engine {

// One entry of a bundle's table, as read (sizes in bytes).
struct BundleEntryInfo {
    std::string path;
    std::string type;
    std::uint64_t size = 0;
    std::vector<std::string> subAssetNames;
};

// A bundle container opened from a seekable stream or from bytes. Opening
// reads and checks only the header and the table; an entry is read, checked
// against its CRC-32 and decoded when it is first loaded. Loaded objects are
// owned by the World (when an app runs) and are the same objects on a second
// load while they live. Main thread only, apart from the worker reads that
// the asynchronous forms do themselves.
//
// Names: a full entry path, or a file name (with or without its extension)
// when that is unique enough; letters are compared case-folded.
class AssetBundle {
public:
    // Throw BundleError: NotABundle (also for bytes decrypted with a wrong
    // key), UnsupportedVersion, Corrupt, Truncated, or Io.
    static std::unique_ptr<AssetBundle> LoadFromStream(std::unique_ptr<SeekableStream> stream);
    static std::unique_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
    // Needs a running Application (its workers and main loop).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(std::unique_ptr<SeekableStream> stream);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    bool Contains(std::string_view name) const;
    // Entry paths, case-folded, in table order.
    std::vector<std::string> GetAllAssetNames() const;
    const std::vector<BundleEntryInfo>& Entries() const;

    // nullptr when there is no such asset; throws BundleError for a damaged
    // entry or an entry type nobody registered.
    Object* LoadAsset(std::string_view name);
    template <class T>
    T* LoadAsset(std::string_view name) {
        return dynamic_cast<T*>(LoadAsset(name));
    }
    // The main asset followed by its sub-assets; empty when there is no such asset.
    std::vector<Object*> LoadAssetWithSubAssets(std::string_view name);

    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name);
    std::shared_ptr<AssetBundleRequest> LoadAssetWithSubAssetsAsync(std::string_view name);

    // Releases the stream. With true, every object loaded from the bundle is
    // destroyed at once; with false they stay with the World. Later loads fail.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const;

    struct State;
    static std::unique_ptr<AssetBundle> Wrap(std::shared_ptr<State> state);

private:
    explicit AssetBundle(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace engine
