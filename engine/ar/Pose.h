#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::ar {

// A position and rotation in world space.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    bool operator==(const Pose&) const = default;
};

}  // namespace engine::ar
