#pragma once

#include <vector>

#include "engine/input/Touch.h"

namespace engine {

// The touches of the current frame, read from the running Application's
// input system (empty when there is no Application).
class Input {
public:
    static int TouchCount();
    // Throws std::out_of_range for an index outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();
};

}  // namespace engine
