/*
 * Measures how far the camera points above the horizon by taking the angle between its forward
 * vector and that vector laid flat on the floor plane.
 */
#include "app/shooting/ar/CheckAngleForTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace mirova {

CheckAngleForTransform::CheckAngleForTransform(engine::Transform* cameraTransform, float limitAngle)
    : cameraTransform(cameraTransform), limitAngle(limitAngle) {}

bool CheckAngleForTransform::Check() {
    auto* t = cameraTransform.Get();
    if (!t) return false;
    const glm::vec3 f = t->Forward();
    // An early return leaves angle at its value from an earlier check.
    if (f.y < 0.0f) return false;  // below the horizon
    const glm::vec3 h(f.x, 0.0f, f.z);
    const double denominator = std::sqrt(static_cast<double>(glm::dot(h, h)) * glm::dot(f, f));
    if (denominator < 1e-15) {
        angle = 0.0f;
    } else {
        // For a forward of (0, 0.5, 0.866) the dot product is 0.75 and the denominator 0.866, so c
        // is 0.866 and the angle 30 degrees. The clamp keeps rounding from pushing c past 1, where
        // acos gives NaN.
        const double c = std::clamp(static_cast<double>(glm::dot(f, h)) / denominator, -1.0, 1.0);
        angle = static_cast<float>(std::acos(c) * 57.29578);
    }
    return angle > limitAngle;
}

}  // namespace mirova
