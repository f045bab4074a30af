#include "engine/anim/HumanPoseHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

HumanPoseHandler::HumanPoseHandler(const Avatar& avatar, Transform* root) : avatar_(&avatar), root_(root) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto& b = avatar.GetBone(HumanBones::At(i));
        if (b.present && root) bones_[static_cast<size_t>(i)] = root->Find(b.path);
    }
}

// A bone's normalised rotation n relates to its local rotation l through the
// rest rotations of its node parent (P) and of itself (W), both in root space:
// n = P * l * W^-1 and l = P^-1 * n * W. At rest l = P^-1 * W, so n = identity.
void HumanPoseHandler::GetHumanPose(HumanPose& pose) const {
    Transform* root = root_.Get();
    if (!root) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        auto bone = HumanBones::At(i);
        Transform* t = bones_[static_cast<size_t>(i)].Get();
        const auto& b = avatar_->GetBone(bone);
        if (!t) {
            pose.boneRotations[static_cast<size_t>(i)] = glm::quat(1, 0, 0, 0);
            continue;
        }
        pose.boneRotations[static_cast<size_t>(i)] =
            glm::normalize(b.restParentRotation * t->LocalRotation() * glm::inverse(b.restWorldRotation));
    }
    pose.bodyRotation = pose.Bone(HumanBodyBones::Hips);
    if (Transform* hips = bones_[0].Get())
        pose.bodyPosition = root->InverseTransformPoint(hips->Position()) / avatar_->HipsHeight();
}

void HumanPoseHandler::SetHumanPose(const HumanPose& pose) {
    Transform* root = root_.Get();
    if (!root) return;
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = bones_[static_cast<size_t>(i)].Get();
        if (!t) continue;
        const auto& b = avatar_->GetBone(HumanBones::At(i));
        const glm::quat& n = i == 0 ? pose.bodyRotation : pose.boneRotations[static_cast<size_t>(i)];
        t->SetLocalRotation(glm::normalize(glm::inverse(b.restParentRotation) * n * b.restWorldRotation));
    }
    if (Transform* hips = bones_[0].Get()) {
        glm::vec3 rootSpace = pose.bodyPosition * avatar_->HipsHeight();
        glm::vec3 world = root->TransformPoint(rootSpace);
        Transform* parent = hips->Parent();
        hips->SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
    }
}

}  // namespace engine
