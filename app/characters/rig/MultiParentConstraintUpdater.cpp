/*
 * Makes a bone follow several weighted sources. The constructor stores the bone's pose relative to
 * each source and the axis masks; Update rebuilds a target pose from each live source, averages
 * them in world space, converts the result to the parent's space, applies the masks there, and
 * finally blends by the rig's weight. Weights are read from the constraint on every Update,
 * whereas sources, offsets and masks stay as captured.
 */
#include "app/characters/rig/MultiParentConstraintUpdater.h"

#include <algorithm>

#include "app/characters/rig/RigMath.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace mirova {

namespace {
RigidTransform WorldOf(const engine::Transform& t) {
    return {t.Position(), t.Rotation()};
}
}  // namespace

MultiParentConstraintUpdater::MultiParentConstraintUpdater(engine::MultiParentConstraint* multiParentConstraint,
                                                           IRigUpdaterParent* parent)
    : _source(multiParentConstraint), _parent(parent) {
    const auto* data = _data();
    if (!data) return;
    driven = data->constrainedObject;
    engine::Transform* d = driven.Get();
    // Cached once, so the bone must keep this parent while the updater is in use; Update converts
    // into its space.
    drivenParent = d ? d->Parent() : nullptr;
    const std::size_t n = data->sourceObjects.size();
    sourceTransforms.reserve(n);
    sourceOffsets.assign(n, RigidTransform::Identity());
    weightBuffer.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        sourceTransforms.push_back(data->sourceObjects[i].transform);
        engine::Transform* s = sourceTransforms[i].Get();
        if (!d || !s) continue;
        // The bone's pose in the source's frame, so the source's pose times this offset gives back
        // the bone's starting pose. A part whose offset is not maintained becomes identity, and
        // the bone then takes that part from the source directly.
        const RigidTransform tmp = WorldOf(*s).InverseMul(WorldOf(*d));
        sourceOffsets[i] = {data->maintainPositionOffset ? tmp.translation : glm::vec3(0.0f),
                            data->maintainRotationOffset ? tmp.rotation : glm::quat(1, 0, 0, 0)};
    }
    positionAxesMask = glm::vec3(data->constrainedPositionXAxis ? 1 : 0, data->constrainedPositionYAxis ? 1 : 0,
                                 data->constrainedPositionZAxis ? 1 : 0);
    rotationAxesMask = glm::vec3(data->constrainedRotationXAxis ? 1 : 0, data->constrainedRotationYAxis ? 1 : 0,
                                 data->constrainedRotationZAxis ? 1 : 0);
}

void MultiParentConstraintUpdater::Update() {
    const float w = _parent->ParentWeight();
    if (!(w > 0)) return;
    const auto* data = _data();
    engine::Transform* d = driven.Get();
    if (!data || !d) return;

    // The source list may have changed length since construction; only indices present in both are
    // used.
    const std::size_t n = std::min(weightBuffer.size(), data->sourceObjects.size());
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A source whose object is gone counts for nothing.
        weightBuffer[i] = sourceTransforms[i] ? data->sourceObjects[i].weight : 0.0f;
        sum += weightBuffer[i];
    }
    if (sum < k_Epsilon) return;
    // Weights are scaled down but never up: 1 and 3 become 0.25 and 0.75, while 0.25 and 0.25 stay
    // and leave half the result to the bone's current pose.
    const float scale = sum > 1 ? 1 / sum : 1;

    glm::vec3 translation(0.0f);
    // Starts at all zeros, not identity, because it is a running sum that is normalized after the
    // loop.
    glm::quat rotation(0, 0, 0, 0);
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float nw = weightBuffer[i] * scale;
        engine::Transform* s = sourceTransforms[i].Get();
        if (nw < k_Epsilon || !s) continue;
        const RigidTransform src = WorldOf(*s) * sourceOffsets[i];
        translation += src.translation * nw;
        rotation = glm::quat(rotation.w + src.rotation.w * nw, rotation.x + src.rotation.x * nw,
                             rotation.y + src.rotation.y * nw, rotation.z + src.rotation.z * nw);
        total += nw;
    }
    const float lengthSquared = glm::dot(rotation, rotation);
    // Rotations that cancel out leave a sum too short to normalize, so identity is used instead of
    // dividing by nearly zero.
    rotation = lengthSquared > 1e-10f ? rotation / std::sqrt(lengthSquared) : glm::quat(1, 0, 0, 0);
    // The weight the sources leave over goes to the bone's current pose; with a total of 0.5 it
    // moves halfway.
    if (total < 1) {
        translation += d->Position() * (1 - total);
        rotation = rigmath::QuatLerp(d->Rotation(), rotation, total);
    }
    if (engine::Transform* parent = drivenParent.Get()) {
        const RigidTransform local = WorldOf(*parent).InverseMul({translation, rotation});
        translation = local.translation;
        rotation = local.rotation;
    }

    const glm::vec3 lp = d->LocalPosition();
    const glm::quat lr = d->LocalRotation();
    const glm::vec3 ls = d->LocalScale();
    // The mask holds ones and zeros, so its dot product counts the constrained axes. At 3 the step
    // is skipped; below that, the free axes keep their current local values.
    if (glm::dot(positionAxesMask, positionAxesMask) < 3)
        translation = rigmath::AxisLerp(lp, translation, positionAxesMask);
    // The trip through Euler angles is made only when some rotation axis is free.
    if (glm::dot(rotationAxesMask, rotationAxesMask) < 3)
        rotation = engine::QuaternionFromEuler(rigmath::AxisLerp(engine::EulerFromQuaternion(lr),
                                                                 engine::EulerFromQuaternion(rotation),
                                                                 rotationAxesMask));
    d->SetLocalPosition(rigmath::Lerp(lp, translation, w));
    d->SetLocalRotation(rigmath::QuatLerp(lr, rotation, w));
    d->SetLocalScale(ls);
}

}  // namespace mirova
