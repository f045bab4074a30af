/*
 * Resolves a spring bone tail against a sphere or capsule: it finds the nearest point on the
 * collider's centre or segment in world space, then moves the tail out to the combined radius if
 * it lies closer.
 */
#include "engine/vrm/VrmSpringBoneCollider.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

bool VrmSpringBoneCollider::Collide(glm::vec3& point, float hitRadius) const {
    Transform* t = GetTransform();
    if (!t) return false;
    glm::vec3 a = t->TransformPoint(offset);
    glm::vec3 nearest = a;
    if (capsule) {
        glm::vec3 b = t->TransformPoint(tail);
        glm::vec3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float u = len2 > 1e-12f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        nearest = a + ab * u;
    }
    glm::vec3 scale = t->LossyScale();
    float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) + hitRadius;
    glm::vec3 d = point - nearest;
    float dist = glm::length(d);
    if (dist >= r) return false;
    glm::vec3 n = SafeNormalize(d);
    // A point exactly on the centre or segment gives no direction, so it leaves along world +y.
    if (n == glm::vec3(0.0f)) n = glm::vec3(0, 1, 0);
    point = nearest + n * r;
    return true;
}

}  // namespace engine
