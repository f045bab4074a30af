#pragma once

namespace engine {

// Plugs the UI into the frame: in the input phase canvases are laid out and
// queued pointer events are routed; at the start of the render phase
// (order -100, before drawing) canvases are laid out again so that what is
// drawn reflects the frame's changes. Made on first use (the first canvas,
// the first use of the EventSystem) per Application.
class UiSystem {
public:
    static constexpr int kInputOrder = 0;
    static constexpr int kLayoutOrder = -100;

    UiSystem();
    static void Ensure();
};

}  // namespace engine
