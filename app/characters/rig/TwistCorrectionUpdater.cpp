/*
 * Records bind rotations when built, then on each update extracts the source bone's twist since
 * bind and hands the nodes their shares. A node's rotation is computed from its recorded bind
 * rotation, not its current one, so nothing builds up from frame to frame.
 */
#include "app/characters/rig/TwistCorrectionUpdater.h"

#include <algorithm>
#include <cmath>

#include "app/characters/rig/RigMath.h"
#include "engine/core/Transform.h"

namespace mirova {

// Has to run while the bones are in their bind pose, since their current local rotations become
// the reference.
TwistCorrectionUpdater::TwistCorrectionUpdater(engine::TwistCorrection* twistCorrection, IRigUpdaterParent* parent)
    : _source(twistCorrection), _parent(parent) {
    const auto* data = _data();
    if (!data) return;
    _sourceTransform = data->sourceObject;
    if (engine::Transform* s = _sourceTransform.Get())
        _sourceInverseBindRotation = glm::conjugate(s->LocalRotation());
    _twistBindRotations.reserve(data->twistNodes.size());
    for (const auto& node : data->twistNodes) {
        engine::Transform* t = node.transform.Get();
        // A missing node still gets an entry, so that index i keeps matching twistNodes[i].
        _twistBindRotations.push_back(t ? t->LocalRotation() : glm::quat(1, 0, 0, 0));
    }
}

glm::vec3 TwistCorrectionUpdater::Convert(engine::TwistAxis axis) {
    switch (axis) {
        case engine::TwistAxis::X: return {1, 0, 0};
        case engine::TwistAxis::Y: return {0, 1, 0};
        case engine::TwistAxis::Z: return {0, 0, 1};
    }
    return {1, 0, 0};
}

glm::quat TwistCorrectionUpdater::TwistRotation(const glm::vec3& axis, const glm::quat& rot) {
    // The axis holds a single 1, so for X this is (w, x, 0, 0).
    return glm::quat(rot.w, axis.x * rot.x, axis.y * rot.y, axis.z * rot.z);
}

void TwistCorrectionUpdater::Update() {
    const float w = _parent->ParentWeight();
    // Written this way round so that a NaN weight returns too.
    if (!(w > 0)) return;
    const auto* data = _data();
    engine::Transform* source = _sourceTransform.Get();
    if (!data || !source || data->twistNodes.empty()) return;
    const glm::vec3 axis = Convert(data->twistAxis);
    const glm::quat q = _sourceInverseBindRotation * source->LocalRotation();
    const glm::quat twist = TwistRotation(axis, q);
    const glm::quat inv = glm::conjugate(twist);
    // Nodes added after construction have no bind rotation and are left out.
    const std::size_t count = std::min(data->twistNodes.size(), _twistBindRotations.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* node = data->twistNodes[i].transform.Get();
        if (!node) continue;
        const float wi = std::clamp(data->twistNodes[i].weight, -1.0f, 1.0f);
        // For a 60 degree twist, a weight of -0.5 goes half way to the inverse: -30 degrees.
        const glm::quat target = wi < 0 ? inv : twist;
        const glm::quat rot = rigmath::QuatLerp(glm::quat(1, 0, 0, 0), target, std::fabs(wi));
        node->SetLocalRotation(rigmath::QuatLerp(_twistBindRotations[i], rot, w));
    }
}

}  // namespace mirova
