/*
 * Blends the world poses of weighted source transforms into one target pose and writes it to the
 * constrained object's local position and rotation. Bind records where the object sits relative to
 * each source, and Evaluate puts those offsets back on the sources' current poses. Bind therefore
 * has to run first: Evaluate only walks sources that have a stored offset.
 */
#include "engine/anim/MultiParentConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
void MultiParentConstraint::VisitFields(FieldVisitor& v) {
    v.Field("weight", weight);
    v.Field("constrainedObject", data.constrainedObject);
    v.Field("sourceObjects", data.sourceObjects);
    v.Field("maintainPositionOffset", data.maintainPositionOffset);
    v.Field("maintainRotationOffset", data.maintainRotationOffset);
    v.Field("constrainedPositionXAxis", data.constrainedPositionXAxis);
    v.Field("constrainedPositionYAxis", data.constrainedPositionYAxis);
    v.Field("constrainedPositionZAxis", data.constrainedPositionZAxis);
    v.Field("constrainedRotationXAxis", data.constrainedRotationXAxis);
    v.Field("constrainedRotationYAxis", data.constrainedRotationYAxis);
    v.Field("constrainedRotationZAxis", data.constrainedRotationZAxis);
}

// Offsets are stored in each source's own axes, so they turn with it. With no rotation, a source
// at x=1 and the object at x=3 give an offset of 2; when the source moves to 5, the object goes to
// 7.
void MultiParentConstraint::Bind() {
    bound_ = true;
    offsetPos_.assign(data.sourceObjects.size(), glm::vec3(0.0f));
    offsetRot_.assign(data.sourceObjects.size(), glm::quat(1, 0, 0, 0));
    Transform* d = data.constrainedObject.Get();
    if (!d) return;
    for (size_t i = 0; i < data.sourceObjects.size(); ++i) {
        Transform* s = data.sourceObjects[i].transform.Get();
        if (!s) continue;
        glm::quat inv = glm::inverse(s->Rotation());
        if (data.maintainPositionOffset) offsetPos_[i] = inv * (d->Position() - s->Position());
        if (data.maintainRotationOffset) offsetRot_[i] = inv * d->Rotation();
    }
}

void MultiParentConstraint::Evaluate(float rigWeight) {
    float w = rigWeight * std::clamp(weight, 0.0f, 1.0f);
    Transform* d = data.constrainedObject.Get();
    if (w <= 0 || !d) return;
    float sum = 0;
    for (auto& s : data.sourceObjects)
        if (s.transform) sum += std::max(0.0f, s.weight);
    if (sum < 1e-5f) return;
    // Weights are scaled down only when they sum above 1: 3 and 1 become 0.75 and 0.25, while 0.25
    // and 0.25 stay and leave half to the object's own pose.
    float scale = sum > 1 ? 1 / sum : 1;
    glm::vec3 t(0.0f);
    glm::quat r(0, 0, 0, 0);
    float total = 0;
    for (size_t i = 0; i < data.sourceObjects.size() && i < offsetPos_.size(); ++i) {
        Transform* s = data.sourceObjects[i].transform.Get();
        float nw = std::max(0.0f, data.sourceObjects[i].weight) * scale;
        if (!s || nw < 1e-5f) continue;
        glm::vec3 sp = s->Position() + s->Rotation() * offsetPos_[i];
        glm::quat sr = s->Rotation() * offsetRot_[i];
        // q and -q are the same rotation, so the sign is matched to the running sum; otherwise
        // nearly equal rotations could cancel out.
        if (total > 0 && glm::dot(r, sr) < 0) sr = -sr;
        t += sp * nw;
        r = glm::quat(r.w + sr.w * nw, r.x + sr.x * nw, r.y + sr.y * nw, r.z + sr.z * nw);
        total += nw;
    }
    r = SafeNormalize(r);
    if (total < 1) {
        t += d->Position() * (1 - total);
        r = Nlerp(d->Rotation(), r, Clamp01(total));
    }
    // The axis masks and the final blend work on local values, so the world result is brought into
    // the parent's space first.
    Transform* parent = d->Parent();
    if (parent) {
        t = parent->InverseTransformPoint(t);
        r = glm::inverse(parent->Rotation()) * r;
    }
    glm::vec3 lp = d->LocalPosition();
    glm::quat lr = d->LocalRotation();
    glm::vec3 pm(data.constrainedPositionXAxis, data.constrainedPositionYAxis, data.constrainedPositionZAxis);
    glm::vec3 rm(data.constrainedRotationXAxis, data.constrainedRotationYAxis, data.constrainedRotationZAxis);
    t = lp + (t - lp) * pm;
    // The dot product is 3 only when all three axes are on; the full rotation then skips the trip
    // through Euler angles.
    if (glm::dot(rm, rm) < 3) {
        glm::vec3 a = EulerFromQuaternion(lr), b = EulerFromQuaternion(r);
        r = QuaternionFromEuler(a + (b - a) * rm);
    }
    d->SetLocalPosition(glm::mix(lp, t, Clamp01(w)));
    d->SetLocalRotation(Nlerp(lr, r, Clamp01(w)));
}

}  // namespace engine
