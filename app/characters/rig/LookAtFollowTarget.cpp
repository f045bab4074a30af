/*
 * Turns the object toward the target's world position plus lookOffset in LateUpdate; while no
 * target is set, its rotation is left alone.
 */
#include "app/characters/rig/LookAtFollowTarget.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

void LookAtFollowTarget::VisitFields(engine::FieldVisitor& v) {
    v.Field("lookOffset", lookOffset);
    v.Field("targetTransform", targetTransform);
}

void LookAtFollowTarget::LateUpdate() {
    if (engine::Transform* target = targetTransform.Get())
        GetTransform()->LookAt(target->Position() + lookOffset, glm::vec3(0, 1, 0));
}

}  // namespace mirova
