#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a touch source reports about one contact: it went down, moved, lifted
// or was cancelled (the window lost focus, a gesture was abandoned).
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    int id = 0;
    Kind kind = Kind::Down;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
};

}  // namespace engine
