#include "engine/anim/BlendConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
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
    if (data.maintainPositionOffsets) {
        offsetAPos_ = d->Position() - a->Position();
        offsetBPos_ = d->Position() - b->Position();
    }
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
        glm::vec3 p = Lerp(a->Position() + offsetAPos_, b->Position() + offsetBPos_, data.positionWeight);
        d->SetPosition(Lerp(d->Position(), p, w));
    }
    if (data.blendRotation) {
        glm::quat r = Nlerp(a->Rotation() * offsetARot_, b->Rotation() * offsetBRot_, data.rotationWeight);
        d->SetRotation(Nlerp(d->Rotation(), r, w));
    }
}

}  // namespace engine
