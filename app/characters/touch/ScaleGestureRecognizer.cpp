/*
 * Turns the changing distance between two fingers into a ratio per update, with the same arm,
 * begin and end steps as a pan.
 */
#include "app/characters/touch/ScaleGestureRecognizer.h"

#include <cmath>

namespace mirova {
namespace {
// Reads two entries unchecked, so callers first make sure that exactly two touches are active.
float Spread(const std::vector<engine::Touch>& active) {
    return glm::length(active[0].position - active[1].position);
}
}  // namespace

// Also stores the distance, so it may run only once per update: 200 to 250 gives 1.25, while 0 to
// 80 gives 1.
float ScaleGestureRecognizer::Step(float distance) {
    float m = previousDistance_ > 0.5f ? distance / previousDistance_ : 1.0f;
    previousDistance_ = distance;
    return std::isfinite(m) ? m : 1.0f;
}

void ScaleGestureRecognizer::ProcessTouches(const std::vector<engine::Touch>& touches) {
    const auto active = ActiveTouches(touches);
    const bool two = active.size() == 2;

    if (IsRunning()) {
        if (!two) {
            scaleMultiplier_ = 1.0f;
            SetDelta(glm::vec2(0.0f));
            SetState(GestureRecognizerState::Ended);
            return;
        }
        const float d = Spread(active);
        const glm::vec2 focus = Centre(active);
        // Fingers moving in parallel raise nothing; the focus stays too, so the next delta
        // includes that movement.
        if (d != previousDistance_) {
            scaleMultiplier_ = Step(d);
            SetDelta(focus - glm::vec2(FocusX(), FocusY()));
            SetFocus(focus);
            SetState(GestureRecognizerState::Executing);
        }
        return;
    }

    if (!two) {
        tracking_ = false;
        return;
    }
    const float d = Spread(active);
    if (!tracking_) {
        tracking_ = AnyBegan(touches);
        startDistance_ = previousDistance_ = d;
        SetFocus(Centre(active));
        return;
    }
    if (std::abs(d - startDistance_) >= Inches(ThresholdUnits)) {
        // Measured from the starting distance: 200 to 230 gives 1.15.
        scaleMultiplier_ = Step(d);
        SetFocus(Centre(active));
        SetState(GestureRecognizerState::Began);
    }
}

}  // namespace mirova
