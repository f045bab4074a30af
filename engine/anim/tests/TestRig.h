#pragma once

// A humanoid made of plain objects for the animation tests: the required
// bones, placed in a T pose (the model's right is +x), optionally with
// turned rest rotations that leave every joint where it is.

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace animtest {

using namespace engine;

struct Rig {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    std::array<Transform*, kHumanBoneCount> bones{};
    Transform* Bone(HumanBodyBones b) const { return bones[static_cast<size_t>(b)]; }
};

// `scale` stretches the body; `twist` turns every bone's rest frame.
inline Rig MakeRig(const std::string& name, float scale = 1.0f, glm::quat twist = glm::quat(1, 0, 0, 0)) {
    Rig r;
    r.root = GameObject::Create(name);
    struct B {
        HumanBodyBones bone;
        HumanBodyBones parent;
        glm::vec3 pos;  // world, T pose
    };
    using H = HumanBodyBones;
    const B list[] = {
        {H::Hips, H::LastBone, {0, 1.0f, 0}},
        {H::Spine, H::Hips, {0, 1.1f, 0}},
        {H::Chest, H::Spine, {0, 1.25f, 0}},
        {H::Neck, H::Chest, {0, 1.45f, 0}},
        {H::Head, H::Neck, {0, 1.55f, 0}},
        {H::LeftUpperLeg, H::Hips, {-0.1f, 0.95f, 0}},
        {H::LeftLowerLeg, H::LeftUpperLeg, {-0.1f, 0.5f, 0}},
        {H::LeftFoot, H::LeftLowerLeg, {-0.1f, 0.08f, 0}},
        {H::RightUpperLeg, H::Hips, {0.1f, 0.95f, 0}},
        {H::RightLowerLeg, H::RightUpperLeg, {0.1f, 0.5f, 0}},
        {H::RightFoot, H::RightLowerLeg, {0.1f, 0.08f, 0}},
        {H::LeftUpperArm, H::Chest, {-0.2f, 1.4f, 0}},
        {H::LeftLowerArm, H::LeftUpperArm, {-0.45f, 1.4f, 0}},
        {H::LeftHand, H::LeftLowerArm, {-0.7f, 1.4f, 0}},
        {H::RightUpperArm, H::Chest, {0.2f, 1.4f, 0}},
        {H::RightLowerArm, H::RightUpperArm, {0.45f, 1.4f, 0}},
        {H::RightHand, H::RightLowerArm, {0.7f, 1.4f, 0}},
    };
    for (auto& b : list) {
        Transform* parent = b.parent == H::LastBone ? r.root->GetTransform() : r.Bone(b.parent);
        GameObject* go = GameObject::Create(std::string(HumanBones::Name(b.bone)), parent);
        go->GetTransform()->SetPosition(b.pos * scale);
        go->GetTransform()->SetRotation(twist);
        r.bones[static_cast<size_t>(b.bone)] = go->GetTransform();
    }
    auto avatar = Avatar::Build(*r.root->GetTransform(), r.bones);
    auto* a = static_cast<Avatar*>(World::Current().AdoptAsset(std::move(avatar)));
    r.animator = r.root->AddComponent<Animator>();
    r.animator->SetAvatar(a);
    return r;
}

// A humanoid clip holding one normalised bone rotation from `from` to `to`
// over `length` seconds, the hips moving by `travel` (in hips heights).
inline std::unique_ptr<AnimationClip> BoneClip(HumanBodyBones bone, glm::quat from, glm::quat to,
                                               float length = 1, glm::vec3 travel = glm::vec3(0.0f)) {
    auto clip = std::make_unique<AnimationClip>();
    clip->isHuman = true;
    auto& c = clip->boneRotations[static_cast<size_t>(bone)];
    c.times = {0, length};
    c.values = {from, to};
    clip->bodyPosition.times = {0, length};
    clip->bodyPosition.values = {glm::vec3(0, 1, 0), glm::vec3(0, 1, 0) + travel};
    clip->RecalculateLength();
    return clip;
}

inline float Degrees(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f *
                        std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

}  // namespace animtest
