#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// The humanoid description of one model: which transform is which bone and
// the rest pose the bones had when the avatar was built (the model's T pose).
// Bones are named by their path below the root so a copy of the model can
// use the same avatar.
class Avatar : public Object {
public:
    struct Bone {
        bool present = false;
        std::string path;  // below the root ("Hips/Spine")
        glm::vec3 restLocalPosition{0.0f};
        glm::quat restLocalRotation{1, 0, 0, 0};
        glm::quat restWorldRotation{1, 0, 0, 0};   // in root space
        glm::quat restParentRotation{1, 0, 0, 0};  // the node parent's, in root space
        glm::vec3 restRootPosition{0.0f};          // in root space
    };

    // Reads the current pose of `bones` (indexed by HumanBodyBones; nullptr
    // for a missing bone) as the rest pose. Each bone must lie below `root`.
    // Throws std::invalid_argument when a required bone is missing or a bone
    // is outside the root.
    static std::unique_ptr<Avatar> Build(const Transform& root,
                                         const std::array<Transform*, kHumanBoneCount>& bones);

    bool IsHuman() const { return true; }
    const Bone& GetBone(HumanBodyBones b) const { return bones_[static_cast<size_t>(b)]; }
    bool HasBone(HumanBodyBones b) const { return GetBone(b).present; }
    // The hips' height above the root at rest (the unit of HumanPose::bodyPosition).
    float HipsHeight() const { return hipsHeight_; }

private:
    std::array<Bone, kHumanBoneCount> bones_;
    float hipsHeight_ = 1.0f;
};

}  // namespace engine
