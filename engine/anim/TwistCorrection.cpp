#include "engine/anim/TwistCorrection.h"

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
}  // namespace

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
    for (auto& n : data.twistNodes)
        nodeBind_.push_back(n.transform ? n.transform->LocalRotation() : glm::quat(1, 0, 0, 0));
}

void TwistCorrection::Evaluate(float rigWeight) {
    float w = rigWeight * std::clamp(weight, 0.0f, 1.0f);
    Transform* s = data.sourceObject.Get();
    if (w <= 0 || !s || data.twistNodes.empty()) return;
    glm::vec3 axis(data.twistAxis == TwistAxis::X, data.twistAxis == TwistAxis::Y,
                   data.twistAxis == TwistAxis::Z);
    glm::quat q = sourceInverseBind_ * s->LocalRotation();
    glm::quat twist = SafeNormalize(glm::quat(q.w, axis.x * q.x, axis.y * q.y, axis.z * q.z));
    glm::quat inv = glm::conjugate(twist);
    for (size_t i = 0; i < data.twistNodes.size() && i < nodeBind_.size(); ++i) {
        Transform* n = data.twistNodes[i].transform.Get();
        if (!n) continue;
        float wi = std::clamp(data.twistNodes[i].weight, -1.0f, 1.0f);
        glm::quat rot = Nlerp(glm::quat(1, 0, 0, 0), wi < 0 ? inv : twist, std::fabs(wi));
        n->SetLocalRotation(Nlerp(nodeBind_[i], rot, w));
    }
}

}  // namespace engine
