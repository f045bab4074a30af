#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace mirova::rigmath {

// a + (b - a) * t with t held to [0, 1].
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * engine::Clamp01(t);
}
// The engine's normalised rotation interpolation, t held to [0, 1].
inline glm::quat QuatLerp(const glm::quat& a, const glm::quat& b, float t) {
    return engine::Nlerp(a, b, engine::Clamp01(t));
}
// a + (b - a) * m, axis by axis, unclamped.
inline glm::vec3 AxisLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& m) {
    return a + (b - a) * m;
}

}  // namespace mirova::rigmath
