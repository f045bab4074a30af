/*
 * Follows one finger from touch-down to lift. While tracking_ is false, ProcessTouches only looks
 * for a lone touch that has just begun; from then on it measures that finger against start_ and
 * elapsed_ on each call. Lifting, failing and losing the finger all clear tracking_.
 */
#include "app/characters/touch/TapGestureRecognizer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace mirova {

void TapGestureRecognizer::Fail() {
    tracking_ = false;
    SetState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::ProcessTouches(const std::vector<engine::Touch>& touches) {
    if (!tracking_) {
        if (touches.size() == 1 && touches[0].phase == engine::TouchPhase::Began) {
            tracking_ = true;
            fingerId_ = touches[0].fingerId;
            start_ = touches[0].startPosition;
            elapsed_ = 0.0;
            SetFocus(touches[0].position);
            SetDelta(glm::vec2(0.0f));
            // Down and already too far within its first frame.
            if (glm::length(touches[0].position - start_) > Inches(ThresholdUnits)) Fail();
        }
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const engine::Touch& t) { return t.fingerId == fingerId_; });
    // A finger that vanishes from the list drops the tracking without setting a state, unlike
    // Fail.
    if (it == touches.end()) {
        tracking_ = false;
        return;
    }
    if (touches.size() > 1) return Fail();
    elapsed_ += engine::Time::UnscaledDeltaTime();
    const glm::vec2 moved = it->position - start_;
    // The limits are tested before the lift, so a finger lifting after 0.6 seconds fails instead
    // of ending as a tap.
    if (glm::length(moved) > Inches(ThresholdUnits) || elapsed_ > ThresholdSeconds ||
        it->phase == engine::TouchPhase::Canceled)
        return Fail();
    SetFocus(it->position);
    if (it->phase == engine::TouchPhase::Ended) {
        tracking_ = false;
        SetDelta(moved);
        SetState(GestureRecognizerState::Ended);
    }
}

}  // namespace mirova
