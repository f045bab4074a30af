/*
 * Turns a node from another node's motion, by copying its turn, copying only its roll about one
 * axis, or pointing an axis at it. CaptureRest stores both local rotations, and Evaluate builds
 * each result from those and not from the node's current rotation, so repeated calls do not add
 * up.
 */
#include "engine/vrm/VrmNodeConstraintComponent.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/vrm/VrmRuntime.h"

namespace engine {

void VrmNodeConstraintComponent::Awake() {
    VrmRuntime::Get().Add(this);
}

void VrmNodeConstraintComponent::CaptureRest() {
    dstRest_ = GetTransform()->LocalRotation();
    if (Transform* s = source.Get()) srcRest_ = s->LocalRotation();
}

void VrmNodeConstraintComponent::Evaluate() {
    Transform* dst = GetTransform();
    Transform* src = source.Get();
    if (!dst || !src || weight <= 0) return;
    glm::quat identity(1, 0, 0, 0);
    switch (type) {
        case VrmConstraintType::Rotation: {
            // This is the source's turn since rest; weight 0.5 applies half of it on top of the
            // destination's own rest.
            glm::quat delta = glm::inverse(srcRest_) * src->LocalRotation();
            dst->SetLocalRotation(SafeNormalize(dstRest_ * glm::slerp(identity, delta, weight)));
            break;
        }
        case VrmConstraintType::Roll: {
            // The source's turn since rest, seen in the destination's rest frame,
            // reduced to its twist about the roll axis.
            glm::quat delta = glm::inverse(srcRest_) * src->LocalRotation();
            glm::quat inParent = srcRest_ * delta * glm::inverse(srcRest_);
            glm::quat inDst = glm::inverse(dstRest_) * inParent * dstRest_;
            glm::vec3 axis(rollAxis == 0, rollAxis == 1, rollAxis == 2);
            glm::vec3 v(inDst.x, inDst.y, inDst.z);
            glm::vec3 p = axis * glm::dot(v, axis);
            // Keeping w and the part of the vector along the axis drops the swing and leaves the
            // twist.
            glm::quat twist = SafeNormalize(glm::quat(inDst.w, p.x, p.y, p.z));
            dst->SetLocalRotation(SafeNormalize(dstRest_ * glm::slerp(identity, twist, weight)));
            break;
        }
        case VrmConstraintType::Aim: {
            Transform* parent = dst->Parent();
            glm::quat parentRot = parent ? parent->Rotation() : identity;
            glm::quat restWorld = parentRot * dstRest_;
            glm::vec3 from = restWorld * aimAxis;
            glm::vec3 to = SafeNormalize(src->Position() - dst->Position());
            // With no direction to aim along, the node keeps its current rotation.
            if (to == glm::vec3(0.0f)) return;
            glm::quat aimed = glm::rotation(SafeNormalize(from), to) * restWorld;
            // The aim was solved in world space, so the parent's rotation is taken out again.
            glm::quat local = glm::inverse(parentRot) * aimed;
            dst->SetLocalRotation(SafeNormalize(glm::slerp(dstRest_, local, weight)));
            break;
        }
    }
}

}  // namespace engine
