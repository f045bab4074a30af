/*
 * Maps asset type names to decoder functions in one table for the whole process, guarded by a
 * mutex. Subsystems register their types first; Decode then looks up the entry's type, runs the
 * decoder and names the object it made.
 */
#include "engine/bundle/AssetTypeRegistry.h"

#include <map>
#include <mutex>

#include "engine/bundle/BinaryAsset.h"
#include "engine/bundle/BundleError.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, AssetDecoder, std::less<>> decoders;
};

Registry& Get() {
    // Built on the first call, so registration works even from another file's static
    // initialisation.
    static Registry registry;
    return registry;
}

}  // namespace

void AssetTypeRegistry::Register(std::string type, AssetDecoder decoder) {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    r.decoders[std::move(type)] = std::move(decoder);
}

void AssetTypeRegistry::Unregister(std::string_view type) {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    if (auto it = r.decoders.find(type); it != r.decoders.end()) r.decoders.erase(it);
}

bool AssetTypeRegistry::IsRegistered(std::string_view type) {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    return r.decoders.find(type) != r.decoders.end();
}

std::unique_ptr<Object> AssetTypeRegistry::Decode(const AssetData& data) {
    // The decoder is copied under the lock and called after it is released. A decoder may
    // therefore use the registry itself, which would deadlock on this non-recursive mutex, and an
    // Unregister meanwhile cannot destroy the function being run.
    AssetDecoder decoder;
    {
        auto& r = Get();
        std::lock_guard lock(r.mutex);
        auto it = r.decoders.find(data.type);
        if (it == r.decoders.end()) {
            throw BundleError(BundleErrorKind::UnknownType,
                              "no decoder for asset type \"" + std::string(data.type) + "\" (" + std::string(data.path) + ")");
        }
        decoder = it->second;
    }
    auto object = decoder(data);
    // A decoder may return null, which is passed on; otherwise the entry's name replaces one the
    // decoder set.
    if (object) object->SetName(std::string(data.name));
    return object;
}

void RegisterBundleCoreTypes() {
    AssetTypeRegistry::Register("text", [](const AssetData& d) {
        return std::make_unique<TextAsset>(std::string(d.bytes.begin(), d.bytes.end()));
    });
    AssetTypeRegistry::Register("bytes", [](const AssetData& d) {
        return std::make_unique<BinaryAsset>(std::vector<std::uint8_t>(d.bytes.begin(), d.bytes.end()));
    });
}

}  // namespace engine
