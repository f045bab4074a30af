/*
 * Overwrites the object's local rotation on each update with a blend from identity toward the
 * target's; without a target the rotation stays as it is.
 */
#include "app/characters/rig/InterlookingRotation.h"

#include "app/characters/rig/RigMath.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void InterlookingRotation::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_Target", m_Target);
    v.Field("m_Ratio", m_Ratio);
}

void InterlookingRotation::Update() {
    engine::Transform* target = m_Target.Get();
    if (!target) return;
    const glm::quat identity(1, 0, 0, 0);
    if (m_Ratio > 0) {
        GetTransform()->SetLocalRotation(rigmath::QuatLerp(identity, target->LocalRotation(), m_Ratio));
    } else {
        // The conjugate reverses the blend: -0.5 takes half the rotation, then inverts it. A ratio
        // of 0 gives identity.
        GetTransform()->SetLocalRotation(
            glm::conjugate(rigmath::QuatLerp(identity, target->LocalRotation(), -m_Ratio)));
    }
}

}  // namespace mirova
