#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/vrm/GltfDocument.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

// Stage one of the import: reads a .vrm file (VRM 1.0 or 0.x) into plain,
// checked data in the engine's frame. Throws VrmImportError with a clear
// message for anything malformed, inconsistent or beyond the limits.
class VrmParser {
public:
    static std::shared_ptr<VrmModelData> Parse(std::span<const std::uint8_t> bytes,
                                               const GltfLimits& limits = {});
    static std::shared_ptr<VrmModelData> ParseFile(const std::filesystem::path& file,
                                                   const GltfLimits& limits = {});
};

// Reads a whole file with a size bound (shared by the VRM and VRM Animation readers).
std::vector<std::uint8_t> ReadFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes);

}  // namespace engine
