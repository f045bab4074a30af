/*
 * Holds the state machine that the concrete recognizers share, plus small touch helpers. Process
 * clears a finished state, waits for lifted fingers where needed and then calls ProcessTouches,
 * which reports back through SetState.
 */
#include "app/characters/touch/GestureRecognizer.h"

#include <algorithm>

#include "app/characters/touch/GestureHost.h"
#include "engine/ui/Screen.h"

namespace mirova {

std::vector<engine::Touch> ActiveTouches(const std::vector<engine::Touch>& touches) {
    std::vector<engine::Touch> out;
    for (const auto& t : touches)
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) out.push_back(t);
    return out;
}

glm::vec2 Centre(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return glm::vec2(0.0f);
    glm::vec2 sum(0.0f);
    for (const auto& t : touches) sum += t.position;
    return sum / static_cast<float>(touches.size());
}

bool AnyBegan(const std::vector<engine::Touch>& touches) {
    return std::any_of(touches.begin(), touches.end(),
                       [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
}

// Entered on both sides, so CanRunWith answers the same whichever recognizer asks. The stored
// pointers are only compared, never followed.
void GestureRecognizer::AllowSimultaneousExecution(GestureRecognizer* other) {
    if (!other || other == this) return;
    if (std::find(simultaneous_.begin(), simultaneous_.end(), other) == simultaneous_.end())
        simultaneous_.push_back(other);
    if (std::find(other->simultaneous_.begin(), other->simultaneous_.end(), this) ==
        other->simultaneous_.end())
        other->simultaneous_.push_back(this);
}

bool GestureRecognizer::CanRunWith(const GestureRecognizer& other) const {
    return std::find(simultaneous_.begin(), simultaneous_.end(), &other) != simultaneous_.end();
}

// The lower bound of 1 keeps a threshold above zero when the screen reports no density: 0.2 inches
// is 32 pixels at 160 dpi and 0.2 pixels at 0 dpi.
float GestureRecognizer::Inches(float inches) {
    return inches * std::max(1.0f, engine::Screen::Dpi());
}

void GestureRecognizer::Reset() {
    state_ = GestureRecognizerState::Possible;
    delta_ = glm::vec2(0.0f);
    waitingForLift_ = false;
    OnReset();
}

void GestureRecognizer::Process(const std::vector<engine::Touch>& touches, const GestureHost& host) {
    host_ = &host;
    // An ended or failed gesture is possible again from the next frame on.
    if (state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Failed) {
        state_ = GestureRecognizerState::Possible;
        delta_ = glm::vec2(0.0f);
        OnReset();
    }
    // The frame in which the last finger lifts already counts as free, since ended touches are not
    // active.
    if (waitingForLift_) {
        if (!ActiveTouches(touches).empty()) return;
        waitingForLift_ = false;
    }
    ProcessTouches(touches);
}

bool GestureRecognizer::SetState(GestureRecognizerState state) {
    // Ended straight from Possible is a start too; Ended after Began is not, so a running gesture
    // can finish unhindered.
    const bool starting =
        state == GestureRecognizerState::Began ||
        (state == GestureRecognizerState::Ended && state_ == GestureRecognizerState::Possible);
    bool taken = true;
    if (starting && host_ && !host_->CanBegin(*this)) {
        // Failing sets the wait for lift unless touches are cleared, so the same fingers do not
        // try again next frame.
        state = GestureRecognizerState::Failed;
        taken = false;
    }
    state_ = state;
    if (state == GestureRecognizerState::Ended || state == GestureRecognizerState::Failed) {
        if (!ClearTrackedTouchesOnEndOrFail) waitingForLift_ = true;
    }
    // Raised last, so the handler sees the final state.
    if (StateUpdated) StateUpdated(*this);
    return taken;
}

}  // namespace mirova
