#pragma once

#include <map>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSource.h"

namespace engine {

// Turns the contacts of the touch sources into this frame's touches. A
// per-application service: made on first use, it polls its sources at the
// start of every frame's input phase (order InputSystem::kHookOrder), so code
// in later input hooks and in updates sees the touches of the frame.
//
// Each contact changes phase at most once per frame: a finger that goes down
// and up within one frame is Began in that frame and Ended in the next, so a
// quick tap is never lost. Contact ids from different sources must differ
// (the window uses 0 and 1, scripts choose their own).
class InputSystem {
public:
    static constexpr int kHookOrder = -100;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The service of the running Application.
    static InputSystem& Current();

    // The source is not owned; remove it before it is destroyed.
    void AddSource(TouchSource* source);
    void RemoveSource(TouchSource* source);

    // Runs one frame of input: polls every source, then applies the events.
    void Update(float deltaTime);
    // Applies events as if a source had reported them (tests, and sources
    // that are not polled).
    void Push(const PointerEvent& event) { queued_.push_back(event); }

    const std::vector<Touch>& Touches() const { return touches_; }
    // Drops every contact without Ended phases (a scene reset in tests).
    void Clear();

private:
    struct Contact {
        Touch touch;
        glm::vec2 framePosition{0.0f};  // where it was at the end of the previous frame
        bool ended = false;             // Ended or Canceled reported; removed next frame
    };

    int hook_ = 0;
    std::vector<TouchSource*> sources_;
    std::vector<PointerEvent> queued_;  // events deferred to a later frame
    std::map<int, Contact> contacts_;
    std::vector<Touch> touches_;
};

}  // namespace engine
