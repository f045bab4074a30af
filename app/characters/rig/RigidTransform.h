#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace mirova {

// A translation and a rotation, composed as rigid motions (no scale).
struct RigidTransform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    static RigidTransform Identity() { return {}; }
    // This, then `b` in this one's frame.
    RigidTransform operator*(const RigidTransform& b) const {
        return {translation + rotation * b.translation, rotation * b.rotation};
    }
    // `b` expressed in this one's frame.
    RigidTransform InverseMul(const RigidTransform& b) const {
        const glm::quat inv = glm::conjugate(rotation);
        return {inv * (b.translation - translation), inv * b.rotation};
    }
};

}  // namespace mirova
