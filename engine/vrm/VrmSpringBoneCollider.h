#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A sphere or capsule that spring bones cannot enter, on the node it follows.
class VrmSpringBoneCollider : public Component {
public:
    bool capsule = false;
    glm::vec3 offset{0.0f};
    float radius = 0;
    glm::vec3 tail{0.0f};

    // Pushes `point` (a tail with `hitRadius`) out of this collider, in world space.
    // Returns true when it had to move.
    bool Collide(glm::vec3& point, float hitRadius) const;
};

}  // namespace engine
