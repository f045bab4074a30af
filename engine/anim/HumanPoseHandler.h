#pragma once

#include <array>

#include "engine/anim/Avatar.h"
#include "engine/anim/HumanPose.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// Reads and writes a HumanPose on one model through its avatar.
class HumanPoseHandler {
public:
    HumanPoseHandler(const Avatar& avatar, Transform* root);

    void GetHumanPose(HumanPose& pose) const;
    void SetHumanPose(const HumanPose& pose);
    Transform* GetBoneTransform(HumanBodyBones bone) const { return bones_[static_cast<size_t>(bone)].Get(); }
    const Avatar& GetAvatar() const { return *avatar_; }

private:
    const Avatar* avatar_;
    Ref<Transform> root_;
    std::array<Ref<Transform>, kHumanBoneCount> bones_;
};

}  // namespace engine
