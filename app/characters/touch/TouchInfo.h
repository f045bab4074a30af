#pragma once

#include <cstdint>

namespace mirova {

// The phase of the first touch, plus None for no touch.
enum class TouchInfo : std::int32_t {
    None = 99,
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

}  // namespace mirova
