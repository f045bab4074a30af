#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/HumanBodyBones.h"

namespace engine {

// A humanoid pose independent of any one model.
// - bodyPosition: the hips in the model root's space, in units of the
//   avatar's hips height at rest (so a pose fits bodies of any size);
// - bodyRotation: the hips' rotation relative to their rest, in root space;
// - boneRotations: each bone's rotation relative to its rest, expressed in
//   the root's axes (the "normalised" local rotation: identity is the rest
//   pose, whatever the bones' own rest orientations are). Hips use
//   bodyRotation. A bone a model lacks is ignored on write.
struct HumanPose {
    glm::vec3 bodyPosition{0.0f};
    glm::quat bodyRotation{1, 0, 0, 0};
    std::array<glm::quat, kHumanBoneCount> boneRotations;

    HumanPose() { boneRotations.fill(glm::quat(1, 0, 0, 0)); }
    glm::quat& Bone(HumanBodyBones b) { return boneRotations[static_cast<size_t>(b)]; }
    const glm::quat& Bone(HumanBodyBones b) const { return boneRotations[static_cast<size_t>(b)]; }
};

}  // namespace engine
