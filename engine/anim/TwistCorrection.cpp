/*
 * Spreads a source bone's turn about one axis over a set of nodes, measured from the local
 * rotations that Bind records. Evaluate needs those rest rotations, so Bind has to come first.
 */
#include "engine/anim/TwistCorrection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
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
    // One entry per node, empty ones included, because Evaluate pairs them by index.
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
    // Dropping the other two components removes any bending about them and leaves the twist.
    glm::quat twist = SafeNormalize(glm::quat(q.w, axis.x * q.x, axis.y * q.y, axis.z * q.z));
    // For a unit quaternion the conjugate is the inverse; nodes with a negative weight turn by it.
    glm::quat inv = glm::conjugate(twist);
    for (size_t i = 0; i < data.twistNodes.size() && i < nodeBind_.size(); ++i) {
        Transform* n = data.twistNodes[i].transform.Get();
        if (!n) continue;
        float wi = std::clamp(data.twistNodes[i].weight, -1.0f, 1.0f);
        glm::quat rot = Nlerp(glm::quat(1, 0, 0, 0), wi < 0 ? inv : twist, Clamp01(std::fabs(wi)));
        // Blending starts from the stored rest rotation and not the present one, so repeated calls
        // do not accumulate.
        n->SetLocalRotation(Nlerp(nodeBind_[i], rot, Clamp01(w)));
    }
}

}  // namespace engine
