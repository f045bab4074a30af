/*
 * Builds spring joints below a set of root bones with one shared group of settings, and adds a
 * settling period to the spring simulation. ResetCloth starts that period and Simulate counts it
 * down.
 */
#include "engine/vrm/BoneCloth.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace engine {

void BoneCloth::VisitFields(FieldVisitor& v) {
    v.Field("rootBones", rootBones);
    v.Field("stiffness", stiffness);
    v.Field("gravityPower", gravityPower);
    v.Field("dragForce", dragForce);
    v.Field("hitRadius", hitRadius);
}

void BoneCloth::Awake() {
    VrmSpringBone::Awake();
    // Joints that are already there are kept; only an empty list is built from the roots.
    if (joints.empty()) Rebuild();
}

void BoneCloth::Rebuild() {
    std::vector<Transform*> roots;
    for (auto& r : rootBones)
        if (r) roots.push_back(r.Get());
    // Serves as the pattern for the joints, so later changes to the fields need another Rebuild to
    // reach them.
    Joint proto;
    proto.stiffness = stiffness;
    proto.gravityPower = gravityPower;
    proto.dragForce = dragForce;
    proto.hitRadius = hitRadius;
    BuildFromRoots(roots, proto);
    Setup();
}

void BoneCloth::ResetCloth(ClothResetMode mode, float stabilizationTime) {
    if (mode == ClothResetMode::Teleport) {
        Reset();
    } else {
        // The tails stay where the bones point now; only the motion is dropped.
        for (auto& j : joints)
            if (Transform* t = j.transform.Get())
                j.currentTail = j.prevTail = ToCenterPoint(t->TransformPoint(j.tailLocal));
    }
    stabilizeLeft_ = std::max(0.0f, stabilizationTime);
}

void BoneCloth::Simulate(float dt) {
    if (stabilizeLeft_ > 0) {
        // Settling: full drag, so nothing carries over from one frame to the next.
        std::vector<float> drag;
        for (auto& j : joints) {
            drag.push_back(j.dragForce);
            j.dragForce = 1.0f;
        }
        VrmSpringBone::Simulate(dt);
        for (size_t i = 0; i < joints.size(); ++i) joints[i].dragForce = drag[i];
        // With 0.05 s left and steps of 0.02 s, three steps are damped: 0.03, 0.01, then 0.
        stabilizeLeft_ = std::max(0.0f, stabilizeLeft_ - dt);
        return;
    }
    VrmSpringBone::Simulate(dt);
}

}  // namespace engine
