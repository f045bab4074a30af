/*
 * Captures a model's current pose as the rest pose of a humanoid avatar. Build walks the bone
 * slots in enum order, checks that each supplied transform lies below the root, and stores its
 * path with its local and root-space rest values. The result keeps paths, not pointers to the
 * transforms.
 */
#include "engine/anim/Avatar.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Rotation and position of `t` in the space of `root` (scale ignored: bones
// of a humanoid are not expected to be scaled unevenly).
glm::quat RotationInRoot(const Transform& root, const Transform& t) {
    return glm::normalize(glm::inverse(root.Rotation()) * t.Rotation());
}
// Climbs from `t` towards the root, putting each parent's name in front: "Spine" becomes
// "Hips/Spine". The root's own name is left out.
std::string PathBelow(const Transform& root, const Transform& t) {
    std::string path;
    for (const Transform* p = &t; p && p != &root; p = p->Parent()) {
        path = path.empty() ? p->GetGameObject()->Name() : p->GetGameObject()->Name() + "/" + path;
    }
    return path;
}
}  // namespace

std::unique_ptr<Avatar> Avatar::Build(const Transform& root,
                                      const std::array<Transform*, kHumanBoneCount>& bones) {
    auto avatar = std::make_unique<Avatar>();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = bones[static_cast<size_t>(i)];
        auto bone = HumanBones::At(i);
        if (!t) {
            if (HumanBones::IsRequired(bone))
                throw std::invalid_argument("humanoid bone " + std::string(HumanBones::Name(bone)) +
                                            " is missing");
            // An absent optional bone keeps present = false and its identity rest values.
            continue;
        }
        if (t == &root || !t->IsChildOf(&root))
            throw std::invalid_argument("humanoid bone " + std::string(HumanBones::Name(bone)) +
                                        " is not below the model's root");
        Bone& b = avatar->bones_[static_cast<size_t>(i)];
        b.present = true;
        b.path = PathBelow(root, *t);
        b.restLocalPosition = t->LocalPosition();
        b.restLocalRotation = t->LocalRotation();
        b.restWorldRotation = RotationInRoot(root, *t);
        b.restParentRotation = t->Parent() ? RotationInRoot(root, *t->Parent()) : glm::quat(1, 0, 0, 0);
        b.restRootPosition = root.InverseTransformPoint(t->Position());
    }
    // Slot 0 is the hips, a required bone, so it is filled by now. A height of 0.95 is kept; 0.001
    // or less gives 1, so the unit stays positive.
    float h = avatar->bones_[0].restRootPosition.y;
    avatar->hipsHeight_ = h > 1e-3f ? h : 1.0f;
    return avatar;
}

}  // namespace engine
