#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// What a decoder gets for one entry or sub-asset of a bundle.
struct AssetData {
    std::string_view path;  // the entry's path
    std::string_view name;  // the object's name: the file name without extension, or the sub-asset's name
    std::string_view type;  // the entry type it was registered under
    std::span<const std::uint8_t> bytes;
};

// Turns an entry's bytes into an engine object. Runs on the main thread.
using AssetDecoder = std::function<std::unique_ptr<Object>(const AssetData&)>;

// Entry type name -> decoder. Each subsystem registers the types it owns
// (textures, clips, models) from its own registration function; the bundle
// itself registers "text" and "bytes".
class AssetTypeRegistry {
public:
    // Replaces an earlier decoder of the same name.
    static void Register(std::string type, AssetDecoder decoder);
    static void Unregister(std::string_view type);
    static bool IsRegistered(std::string_view type);
    // Throws BundleError(UnknownType) when no decoder has that name.
    static std::unique_ptr<Object> Decode(const AssetData& data);
};

// Registers "text" (engine::TextAsset) and "bytes" (engine::BinaryAsset). Safe to call again.
void RegisterBundleCoreTypes();

}  // namespace engine
