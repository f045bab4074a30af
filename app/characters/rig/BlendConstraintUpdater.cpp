/*
 * Captures the driven bone's offsets to two sources at construction, then on each Update blends
 * the two offset source poses and moves the bone toward the result by the parent's weight. All
 * poses are in world space.
 */
#include "app/characters/rig/BlendConstraintUpdater.h"

#include "app/characters/rig/RigMath.h"
#include "engine/core/Transform.h"

namespace mirova {

BlendConstraintUpdater::BlendConstraintUpdater(engine::BlendConstraint* blendConstraint, IRigUpdaterParent* parent)
    : _source(blendConstraint), _parent(parent) {
    engine::Transform *d = driven(), *a = sourceA(), *b = sourceB();
    if (!d || !a || !b) return;
    if (_data()->maintainPositionOffsets) {
        // A plain world-space difference that does not turn with the source: with the bone at x 5
        // and A at x 2 it is 3, so A at x 4 later asks for x 7.
        sourceAOffset.translation = d->Position() - a->Position();
        sourceBOffset.translation = d->Position() - b->Position();
    }
    if (_data()->maintainRotationOffsets) {
        // The rotation relative to the source, so that source rotation times offset gives back the
        // bone's starting rotation.
        sourceAOffset.rotation = glm::conjugate(a->Rotation()) * d->Rotation();
        sourceBOffset.rotation = glm::conjugate(b->Rotation()) * d->Rotation();
    }
}

void BlendConstraintUpdater::Update() {
    const float w = _parent->ParentWeight();
    // Written as a negation so that a NaN weight is rejected too.
    if (!(w > 0)) return;
    engine::Transform *d = driven(), *a = sourceA(), *b = sourceB();
    if (!d || !a || !b) return;
    const auto& data = *_data();
    if (data.blendPosition) {
        const glm::vec3 pA = a->Position() + sourceAOffset.translation;
        const glm::vec3 pB = b->Position() + sourceBOffset.translation;
        const glm::vec3 p = rigmath::Lerp(pA, pB, data.positionWeight);
        d->SetPosition(rigmath::Lerp(d->Position(), p, w));
    }
    if (data.blendRotation) {
        const glm::quat rA = a->Rotation() * sourceAOffset.rotation;
        const glm::quat rB = b->Rotation() * sourceBOffset.rotation;
        const glm::quat r = rigmath::QuatLerp(rA, rB, data.rotationWeight);
        d->SetRotation(rigmath::QuatLerp(d->Rotation(), r, w));
    }
}

}  // namespace mirova
