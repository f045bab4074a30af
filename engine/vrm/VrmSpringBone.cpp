/*
 * Swings chains of bones by simulating the tail point of each joint and turning the joint towards
 * it. Setup records the rest pose that Simulate and Reset work from, and Simulate runs it by
 * itself if needed. Tails are stored in the centre's space and converted to world space for each
 * step.
 */
#include "engine/vrm/VrmSpringBone.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/vrm/VrmRuntime.h"
#include "engine/vrm/VrmSpringBoneCollider.h"
#include "engine/vrm/VrmSpringBoneColliderGroup.h"

namespace engine {
namespace {
// A zero vector has no direction, so it gives no rotation.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 f = SafeNormalize(from), t = SafeNormalize(to);
    if (f == glm::vec3(0.0f) || t == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    return glm::rotation(f, t);
}
}  // namespace

void VrmSpringBone::Awake() {
    VrmRuntime::Get().Add(this);
}

glm::vec3 VrmSpringBone::ToWorld(const glm::vec3& p) const {
    Transform* c = center_.Get();
    return c ? c->TransformPoint(p) : p;
}

glm::vec3 VrmSpringBone::ToCenter(const glm::vec3& p) const {
    Transform* c = center_.Get();
    return c ? c->InverseTransformPoint(p) : p;
}

void VrmSpringBone::SetCenter(Transform* center) {
    // Tails go to world space through the old centre before it is replaced, then into the new one.
    for (auto& j : joints) {
        j.currentTail = ToWorld(j.currentTail);
        j.prevTail = ToWorld(j.prevTail);
    }
    center_ = center;
    for (auto& j : joints) {
        j.currentTail = ToCenter(j.currentTail);
        j.prevTail = ToCenter(j.prevTail);
    }
}

void VrmSpringBone::Setup() {
    for (auto& j : joints) {
        Transform* t = j.transform.Get();
        if (!t) continue;
        j.initialLocalRotation = t->LocalRotation();
        if (Transform* tail = j.tail.Get()) j.tailLocal = t->InverseTransformPoint(tail->Position());
        // A tail on top of its joint would leave no axis to swing, so a 7 cm one is assumed.
        if (glm::length(j.tailLocal) < 1e-6f) j.tailLocal = glm::vec3(0, 0.07f, 0);
        j.boneAxis = SafeNormalize(j.tailLocal);
        j.currentTail = j.prevTail = ToCenter(t->TransformPoint(j.tailLocal));
    }
    setup_ = true;
}

void VrmSpringBone::BuildFromRoots(const std::vector<Transform*>& roots, const Joint& proto) {
    joints.clear();
    std::vector<Transform*> starts(roots.begin(), roots.end());
    // The list grows while it is walked, hence the index. Parents are always added before their
    // children, the order Simulate needs.
    for (size_t k = 0; k < starts.size() && k < 100000; ++k) {
        for (Transform* t = starts[k]; t;) {
            Joint j = proto;
            j.transform = t;
            Transform* next = t->ChildCount() > 0 ? t->GetChild(0) : nullptr;
            for (int c = 1; c < t->ChildCount(); ++c) starts.push_back(t->GetChild(c));
            if (next) {
                j.tail = next;
            } else {
                glm::vec3 along = t->LocalPosition();
                float len = glm::length(along);
                // The offset from the parent is in the parent's space; the inverse rotation brings
                // it into this joint's own.
                j.tailLocal = len > 1e-6f ? glm::inverse(t->LocalRotation()) * along / len * 0.07f
                                          : glm::vec3(0, 0.07f, 0);
            }
            joints.push_back(j);
            t = next;
        }
    }
    setup_ = false;
}

void VrmSpringBone::Reset() {
    // All rotations are restored first, because a tail's position also depends on the joints above
    // it.
    for (auto& j : joints)
        if (Transform* t = j.transform.Get()) t->SetLocalRotation(j.initialLocalRotation);
    for (auto& j : joints)
        if (Transform* t = j.transform.Get())
            j.currentTail = j.prevTail = ToCenter(t->TransformPoint(j.tailLocal));
}

void VrmSpringBone::Simulate(float dt) {
    if (!setup_) Setup();
    // Written this way to reject NaN as well as zero and negative steps.
    if (!(dt > 0)) return;
    for (auto& j : joints) {
        Transform* t = j.transform.Get();
        if (!t) continue;
        Transform* parent = t->Parent();
        // Read afresh for each joint, so a child follows the rotation its parent was given earlier
        // in this loop.
        glm::quat parentRot = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
        glm::quat restRot = parentRot * j.initialLocalRotation;
        glm::vec3 head = t->Position();
        glm::vec3 worldAxis = SafeNormalize(restRot * j.boneAxis);
        float length = glm::length(t->TransformVector(j.tailLocal));
        glm::vec3 cur = ToWorld(j.currentTail), prev = ToWorld(j.prevTail);
        // With drag 0.5, a tail that moved 2 cm last step carries on for 1 cm, plus the pull
        // towards rest and gravity.
        glm::vec3 next = cur + (cur - prev) * (1.0f - j.dragForce) + worldAxis * (j.stiffness * dt) +
                         SafeNormalize(j.gravityDir) * (j.gravityPower * dt);
        auto constrain = [&](glm::vec3 p) {
            glm::vec3 d = SafeNormalize(p - head);
            if (d == glm::vec3(0.0f)) d = worldAxis;
            return head + d * length;
        };
        next = constrain(next);
        for (auto& g : colliderGroups) {
            VrmSpringBoneColliderGroup* grp = g.Get();
            if (!grp) continue;
            // A push out of a collider changes the bone's length, so it is restored after each
            // hit.
            for (auto& c : grp->colliders)
                if (VrmSpringBoneCollider* col = c.Get(); col && col->Collide(next, j.hitRadius))
                    next = constrain(next);
        }
        j.prevTail = ToCenter(cur);
        j.currentTail = ToCenter(next);
        t->SetRotation(SafeNormalize(FromTo(worldAxis, next - head) * restRot));
    }
}

}  // namespace engine
