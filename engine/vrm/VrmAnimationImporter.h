#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/anim/AnimationClip.h"
#include "engine/vrm/GltfDocument.h"

namespace engine {

// Reads VRM Animation files (glTF with VRMC_vrm_animation) into humanoid
// clips: bone rotations become rotations relative to the file's rest pose in
// the root's axes, the hips' translation becomes a body position in
// hips-height units, expression nodes' x translation becomes expression
// weights. So the clip fits any humanoid whatever its proportions and bone
// orientations. An "extras": {"loop": true} on the animation makes it loop.
class VrmAnimationImporter {
public:
    static std::unique_ptr<AnimationClip> Parse(std::span<const std::uint8_t> bytes,
                                                const GltfLimits& limits = {});
    static std::unique_ptr<AnimationClip> ParseFile(const std::filesystem::path& file,
                                                    const GltfLimits& limits = {});
};

}  // namespace engine
