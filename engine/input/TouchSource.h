#pragma once

#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

// Something that produces contacts: the desktop window's mouse, or a script
// in a test. Polled once per frame, at the start of the input phase.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    // Appends the events that happened since the last poll, oldest first.
    virtual void Poll(std::vector<PointerEvent>& out) = 0;
};

}  // namespace engine
