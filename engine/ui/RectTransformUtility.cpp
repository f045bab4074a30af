/*
 * Maps a screen point onto a rectangle's plane in stages: the containment test uses the local
 * point, which uses the world hit, so an empty world result becomes an empty local point and
 * finally false.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<glm::vec3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                  glm::vec2 p) {
    const glm::mat4& m = rect.LocalToWorldMatrix();
    glm::vec3 origin(m[3]);
    glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    // Comparing z with the normal's own length keeps the edge-on test independent of scale. A
    // zero-length normal needs its own check, since 0 < 0 is false and the division by normal.z
    // would run.
    if (std::abs(normal.z) < 1e-6f * glm::length(normal) || glm::length(normal) == 0) return std::nullopt;
    // The ray (p.x, p.y, t) along z meets the plane where (ray - origin) . normal = 0.
    float t = origin.z + (normal.x * (origin.x - p.x) + normal.y * (origin.y - p.y)) / normal.z;
    return glm::vec3(p, t);
}

std::optional<glm::vec2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                  glm::vec2 p) {
    auto world = ScreenPointToWorldPointInRectangle(rect, p);
    if (!world) return std::nullopt;
    return glm::vec2(rect.WorldToLocalMatrix() * glm::vec4(*world, 1.0f));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 p) {
    auto local = ScreenPointToLocalPointInRectangle(rect, p);
    return local && rect.GetRect().Contains(*local);
}

}  // namespace engine
