/*
 * Moves bones after animation by blending them towards poses derived from other transforms. Each
 * constraint works in two steps: Bind records offsets or rest rotations from the current pose, and
 * Evaluate combines them with the sources' present pose and writes the bone. RigBuilder drives
 * both, binding the constraints it finds and then evaluating them in that order, so a later
 * constraint sees what an earlier one wrote. The rig's weight multiplies each constraint's own
 * weight, and a product of zero or less leaves the bones untouched.
 */
#include "engine/anim/RigConstraints.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Blends by component and renormalizes. q and -q are the same rotation, so b is negated when the
// dot product is negative; without that, blending q with -q at 0.5 would sum to a zero quaternion
// instead of giving q.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0) b = -b;
    return SafeNormalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

// ---- Blend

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

// Offsets go back to neutral before the flags are read, so a rebind with a flag turned off drops
// the old offset. If a transform is missing, the earlier offsets stay as they were.
void BlendConstraint::Bind() {
    bound_ = true;
    Transform* d = data.constrainedObject.Get();
    Transform* a = data.sourceObjectA.Get();
    Transform* b = data.sourceObjectB.Get();
    if (!d || !a || !b) return;
    offsetAPos_ = offsetBPos_ = glm::vec3(0.0f);
    offsetARot_ = offsetBRot_ = glm::quat(1, 0, 0, 0);
    if (data.maintainPositionOffsets) {
        // A world-space difference: it does not turn with the source when Evaluate adds it.
        offsetAPos_ = d->Position() - a->Position();
        offsetBPos_ = d->Position() - b->Position();
    }
    if (data.maintainRotationOffsets) {
        // Chosen so that source rotation times offset gives the bone's rotation at bind time.
        offsetARot_ = glm::inverse(a->Rotation()) * d->Rotation();
        offsetBRot_ = glm::inverse(b->Rotation()) * d->Rotation();
    }
}

void BlendConstraint::Evaluate(float rigWeight) {
    // With a rig weight of 0.5 and an own weight of 0.5, w is 0.25, and the bone goes a quarter of
    // the way from its present pose to the blended one.
    float w = rigWeight * std::clamp(weight, 0.0f, 1.0f);
    Transform* d = data.constrainedObject.Get();
    Transform* a = data.sourceObjectA.Get();
    Transform* b = data.sourceObjectB.Get();
    if (w <= 0 || !d || !a || !b) return;
    if (data.blendPosition) {
        // A positionWeight of 0 follows source A alone, 1 follows source B alone.
        glm::vec3 p = Lerp(a->Position() + offsetAPos_, b->Position() + offsetBPos_, data.positionWeight);
        d->SetPosition(Lerp(d->Position(), p, w));
    }
    if (data.blendRotation) {
        glm::quat r = Nlerp(a->Rotation() * offsetARot_, b->Rotation() * offsetBRot_, data.rotationWeight);
        d->SetRotation(Nlerp(d->Rotation(), r, w));
    }
}

// ---- Twist correction

void TwistCorrection::VisitFields(FieldVisitor& v) {
    v.Field("weight", weight);
    v.Field("sourceObject", data.sourceObject);
    v.Field("twistAxis", data.twistAxis);
    v.Field("twistNodes", data.twistNodes);
}

void TwistCorrection::Bind() {
    bound_ = true;
    Transform* s = data.sourceObject.Get();
    sourceInverseBind_ = s ? glm::inverse(s->LocalRotation()) : glm::quat(1, 0, 0, 0);
    nodeBind_.clear();
    // Empty nodes get an identity entry too, which keeps the indices of nodeBind_ and twistNodes
    // in step.
    for (auto& n : data.twistNodes)
        nodeBind_.push_back(n.transform ? n.transform->LocalRotation() : glm::quat(1, 0, 0, 0));
}

void TwistCorrection::Evaluate(float rigWeight) {
    float w = rigWeight * std::clamp(weight, 0.0f, 1.0f);
    Transform* s = data.sourceObject.Get();
    if (w <= 0 || !s || data.twistNodes.empty()) return;
    glm::vec3 axis(data.twistAxis == TwistAxis::X, data.twistAxis == TwistAxis::Y,
                   data.twistAxis == TwistAxis::Z);
    // The source's local rotation since Bind; it is identity while the source stands in its bind
    // pose.
    glm::quat q = sourceInverseBind_ * s->LocalRotation();
    // Keeping w and the one component along the axis isolates the twist. For axis X, a 90 degree
    // turn about X, (0.707, 0.707, 0, 0), survives whole, while the same turn about Y loses its
    // only vector part and becomes identity.
    glm::quat twist = SafeNormalize(glm::quat(q.w, axis.x * q.x, axis.y * q.y, axis.z * q.z));
    glm::quat inv = glm::conjugate(twist);
    // Nodes added since the last Bind have no rest rotation and are passed over until the next
    // one.
    for (size_t i = 0; i < data.twistNodes.size() && i < nodeBind_.size(); ++i) {
        Transform* n = data.twistNodes[i].transform.Get();
        if (!n) continue;
        float wi = std::clamp(data.twistNodes[i].weight, -1.0f, 1.0f);
        // A node weight of 0.5 turns a 90 degree twist into 45 degrees, and -0.5 into 45 degrees
        // the other way.
        glm::quat rot = Nlerp(glm::quat(1, 0, 0, 0), wi < 0 ? inv : twist, std::fabs(wi));
        n->SetLocalRotation(Nlerp(nodeBind_[i], rot, w));
    }
}

// ---- Multi-parent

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
        // Stored in the source's own axes, so the offset swings with it. A bone 2 units along X
        // from an unrotated source is aimed 2 units along Y once the source turns 90 degrees about
        // Z.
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
    // Weights are scaled down only when they add up to more than 1: 1 and 3 become 0.25 and 0.75,
    // while 0.2 and 0.3 stay and leave half the result to the bone's present pose.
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
        // Flips a rotation that lies opposite the running sum, since the two would otherwise
        // cancel. The first source has nothing to be compared with.
        if (total > 0 && glm::dot(r, sr) < 0) sr = -sr;
        t += sp * nw;
        r = glm::quat(r.w + sr.w * nw, r.x + sr.x * nw, r.y + sr.y * nw, r.z + sr.z * nw);
        total += nw;
    }
    r = SafeNormalize(r);
    // The share the sources did not claim goes to the bone's present world pose.
    if (total < 1) {
        t += d->Position() * (1 - total);
        r = Nlerp(d->Rotation(), r, total);
    }
    Transform* parent = d->Parent();
    // The axis switches below act on local values, so the world target is brought into the
    // parent's space first. Without a parent the two are the same.
    if (parent) {
        t = parent->InverseTransformPoint(t);
        r = glm::inverse(parent->Rotation()) * r;
    }
    glm::vec3 lp = d->LocalPosition();
    glm::quat lr = d->LocalRotation();
    glm::vec3 pm(data.constrainedPositionXAxis, data.constrainedPositionYAxis, data.constrainedPositionZAxis);
    glm::vec3 rm(data.constrainedRotationXAxis, data.constrainedRotationYAxis, data.constrainedRotationZAxis);
    t = lp + (t - lp) * pm;
    // The dot product counts the enabled axes. With all 3 enabled the quaternion is used directly;
    // otherwise each disabled axis keeps its present local Euler angle.
    if (glm::dot(rm, rm) < 3) {
        glm::vec3 a = EulerFromQuaternion(lr), b = EulerFromQuaternion(r);
        r = QuaternionFromEuler(a + (b - a) * rm);
    }
    d->SetLocalPosition(Lerp(lp, t, w));
    d->SetLocalRotation(Nlerp(lr, r, w));
}

// ---- Rig

void RigBuilder::VisitFields(FieldVisitor& v) {
    v.Field("weight", weight);
    v.Field("evaluate", evaluate);
}

void RigBuilder::Build() {
    constraints_.clear();
    // Each constraint is bound again on every Build, so the pose at that moment becomes the new
    // reference for its offsets.
    for (auto* c : GetGameObject()->GetComponentsInChildren<RigConstraint>()) {
        c->Bind();
        constraints_.push_back(c);
    }
    built_ = true;
}

void RigBuilder::Start() {
    if (!built_) Build();
}

void RigBuilder::LateUpdate() {
    if (!evaluate) return;
    if (!built_) Build();
    // The reference may have become empty since Build, hence the check before use.
    for (auto& c : constraints_)
        if (RigConstraint* rc = c.Get(); rc && rc->IsActiveAndEnabled()) rc->Evaluate(weight);
}

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
    ComponentRegistry::Register<BlendConstraint>("BlendConstraint");
    ComponentRegistry::Register<TwistCorrection>("TwistCorrection");
    ComponentRegistry::Register<MultiParentConstraint>("MultiParentConstraint");
    ComponentRegistry::Register<RigBuilder>("RigBuilder");
}

}  // namespace engine
