/*
 * Polls the first touch and offers it as a phase, a screen position or a world point, the last
 * built on the second.
 */
#include "app/characters/touch/TouchUtil.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace mirova {

TouchInfo TouchUtil::GetTouch() {
    if (engine::Input::TouchCount() == 0) return TouchInfo::None;
    switch (engine::Input::GetTouch(0).phase) {
        case engine::TouchPhase::Began:
            return TouchInfo::Began;
        case engine::TouchPhase::Moved:
            return TouchInfo::Moved;
        case engine::TouchPhase::Stationary:
            return TouchInfo::Stationary;
        case engine::TouchPhase::Ended:
            return TouchInfo::Ended;
        case engine::TouchPhase::Canceled:
            return TouchInfo::Canceled;
    }
    // Reached only when the phase matches none of the cases above.
    return TouchInfo::None;
}

glm::vec3 TouchUtil::GetTouchPosition() {
    if (engine::Input::TouchCount() == 0) return glm::vec3(0.0f);
    const glm::vec2 p = engine::Input::GetTouch(0).position;
    TouchPosition = glm::vec3(p.x, p.y, TouchPosition.z);
    return TouchPosition;
}

// Without a touch this converts the screen point (0, 0, 0), not the last position, so check
// GetTouch() first when the difference matters.
glm::vec3 TouchUtil::GetTouchWorldPosition(const engine::Camera& camera) {
    return camera.ScreenToWorldPoint(GetTouchPosition());
}

}  // namespace mirova
