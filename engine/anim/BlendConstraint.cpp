/*
 * Moves a constrained transform toward a weighted mix of two sources. Bind records the offsets
 * from the sources in the current pose and Evaluate adds them back before mixing, so Bind has to
 * run while the transforms are in the pose to be kept. Switching a maintain flag later has no
 * effect until the next Bind.
 */
#include "engine/anim/BlendConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
void BlendConstraint::VisitFields(FieldVisitor& v) {
    v.Field("weight", weight);
    v.Field("constrainedObject", data.constrainedObject);
    v.Field("sourceObjectA", data.sourceObjectA);
    v.Field("sourceObjectB", data.sourceObjectB);
    v.Field("blendPosition", data.blendPosition);
    v.Field("blendRotation", data.blendRotation);
    v.Field("positionWeight", data.positionWeight);
    v.Field("rotationWeight", data.rotationWeight);
    v.Field("maintainPositionOffsets", data.maintainPositionOffsets);
    v.Field("maintainRotationOffsets", data.maintainRotationOffsets);
}

void BlendConstraint::Bind() {
    bound_ = true;
    Transform* d = data.constrainedObject.Get();
    Transform* a = data.sourceObjectA.Get();
    Transform* b = data.sourceObjectB.Get();
    if (!d || !a || !b) return;
    offsetAPos_ = offsetBPos_ = glm::vec3(0.0f);
    offsetARot_ = offsetBRot_ = glm::quat(1, 0, 0, 0);
    // World-space difference, which does not turn with the source. With d at x = 2, a at 0 and b
    // at 6 the offsets are 2 and -4, so both targets are 2 until a source moves.
    if (data.maintainPositionOffsets) {
        offsetAPos_ = d->Position() - a->Position();
        offsetBPos_ = d->Position() - b->Position();
    }
    // Held in the source's own frame, so a->Rotation() * offsetARot_ gives back d's rotation at
    // bind time.
    if (data.maintainRotationOffsets) {
        offsetARot_ = glm::inverse(a->Rotation()) * d->Rotation();
        offsetBRot_ = glm::inverse(b->Rotation()) * d->Rotation();
    }
}

void BlendConstraint::Evaluate(float rigWeight) {
    float w = rigWeight * std::clamp(weight, 0.0f, 1.0f);
    Transform* d = data.constrainedObject.Get();
    Transform* a = data.sourceObjectA.Get();
    Transform* b = data.sourceObjectB.Get();
    if (w <= 0 || !d || !a || !b) return;
    if (data.blendPosition) {
        glm::vec3 p =
            glm::mix(a->Position() + offsetAPos_, b->Position() + offsetBPos_, Clamp01(data.positionWeight));
        // Starts from d's current position: w = 0.5 takes it from 0 to 2 when the target is 4.
        // Clamp01 covers a rigWeight above 1.
        d->SetPosition(glm::mix(d->Position(), p, Clamp01(w)));
    }
    if (data.blendRotation) {
        glm::quat r =
            Nlerp(a->Rotation() * offsetARot_, b->Rotation() * offsetBRot_, Clamp01(data.rotationWeight));
        d->SetRotation(Nlerp(d->Rotation(), r, Clamp01(w)));
    }
}

}  // namespace engine
