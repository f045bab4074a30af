#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are in screen pixels,
// origin at the bottom-left corner, y upwards.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame (zero when the touch began)
    glm::vec2 startPosition{0.0f};  // where the finger went down
    float deltaTime = 0.0f;         // unscaled seconds since the previous frame
    int tapCount = 1;
};

const char* ToString(TouchPhase phase);

}  // namespace engine
