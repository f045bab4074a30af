#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "app/characters/touch/GestureRecognizerState.h"
#include "engine/input/Touch.h"

namespace mirova {

class GestureHost;

// Turns the touches of each frame into one gesture. The host feeds it once a
// frame; every change of state (and every executing update) calls
// StateUpdated with the recognizer. Positions are screen pixels from the
// lower-left corner. Thresholds are in inches of the screen (Screen::Dpi()).
//
// Recognizers exclude each other: one may begin only while no other that is
// not allowed to run with it has begun or is executing; otherwise it fails
// and waits for its touches to lift.
class GestureRecognizer {
public:
    using StateUpdatedHandler = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;

    GestureRecognizerState State() const { return state_; }
    // Movement of the focus since the previous update, in pixels.
    float DeltaX() const { return delta_.x; }
    float DeltaY() const { return delta_.y; }
    // The screen point of the gesture: its touch, or the centre of its touches.
    float FocusX() const { return focus_.x; }
    float FocusY() const { return focus_.y; }

    StateUpdatedHandler StateUpdated;
    int MinimumNumberOfTouchesToTrack = 1;
    int MaximumNumberOfTouchesToTrack = 1;
    // When true, an ended or failed recognizer forgets its touches at once;
    // otherwise it waits until every touch has lifted before it looks again.
    bool ClearTrackedTouchesOnEndOrFail = false;

    // Lets this recognizer and `other` run at the same time (both ways).
    void AllowSimultaneousExecution(GestureRecognizer* other);
    bool CanRunWith(const GestureRecognizer& other) const;
    // Began or executing.
    bool IsRunning() const {
        return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Executing;
    }

    // One frame of touches (every touch of the frame, lifted ones included).
    void Process(const std::vector<engine::Touch>& touches, const GestureHost& host);
    // Back to Possible, forgetting every touch (no update is raised).
    void Reset();

protected:
    // The frame's work of a concrete recognizer.
    virtual void ProcessTouches(const std::vector<engine::Touch>& touches) = 0;
    virtual void OnReset() {}

    // Moves to `state` and raises StateUpdated. Beginning (or ending at once,
    // for a tap) while an excluding recognizer runs fails instead; returns
    // whether the wanted state was taken.
    bool SetState(GestureRecognizerState state);
    void SetFocus(glm::vec2 focus) { focus_ = focus; }
    void SetDelta(glm::vec2 delta) { delta_ = delta; }
    // Waits for every touch to lift (after an end or a failure).
    void WaitForLift() { waitingForLift_ = true; }
    static float Inches(float inches);

private:
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    glm::vec2 focus_{0.0f};
    glm::vec2 delta_{0.0f};
    std::vector<const GestureRecognizer*> simultaneous_;
    const GestureHost* host_ = nullptr;
    bool waitingForLift_ = false;
};

// The touches still on the screen (not lifted or cancelled this frame).
std::vector<engine::Touch> ActiveTouches(const std::vector<engine::Touch>& touches);
// The centre of the touches (the origin when there are none).
glm::vec2 Centre(const std::vector<engine::Touch>& touches);
// Whether a finger went down this frame.
bool AnyBegan(const std::vector<engine::Touch>& touches);

}  // namespace mirova
