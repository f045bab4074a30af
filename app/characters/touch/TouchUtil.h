#pragma once

#include <glm/glm.hpp>

#include "app/characters/touch/TouchInfo.h"

namespace engine {
class Camera;
}

namespace mirova {

// Reads the first touch of the frame. On the desktop the window's mouse
// already arrives as touches, so one reading serves every host.
class TouchUtil {
public:
    // The last position read with a touch present (z stays 0).
    static inline glm::vec3 TouchPosition{0.0f};

    // None without a touch, else the first touch's phase.
    static TouchInfo GetTouch();
    // With a touch: its screen position, also kept in TouchPosition. Without
    // one: (0, 0, 0), and TouchPosition keeps the last position.
    static glm::vec3 GetTouchPosition();
    // The camera's world point for GetTouchPosition() (depth 0 in front of it).
    static glm::vec3 GetTouchWorldPosition(const engine::Camera& camera);
};

}  // namespace mirova
