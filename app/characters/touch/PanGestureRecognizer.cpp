/*
 * Follows the centre of the fingers: it arms when one goes down, begins past the threshold and
 * then reports each movement.
 */
#include "app/characters/touch/PanGestureRecognizer.h"

namespace mirova {

void PanGestureRecognizer::ProcessTouches(const std::vector<engine::Touch>& touches) {
    const auto active = ActiveTouches(touches);
    const int count = static_cast<int>(active.size());
    const bool inRange = count >= MinimumNumberOfTouchesToTrack && count <= MaximumNumberOfTouchesToTrack;
    const glm::vec2 focus = Centre(active);

    if (IsRunning()) {
        if (!inRange) {
            // Without this the closing update would repeat the last movement.
            SetDelta(glm::vec2(0.0f));
            SetState(GestureRecognizerState::Ended);
            return;
        }
        if (count != count_) {
            // A finger joined within the range: follow the new centre without a jump.
            count_ = count;
            previous_ = focus;
            SetFocus(focus);
            return;
        }
        const glm::vec2 delta = focus - previous_;
        if (delta != glm::vec2(0.0f)) {
            previous_ = focus;
            SetFocus(focus);
            SetDelta(delta);
            SetState(GestureRecognizerState::Executing);
        }
        return;
    }

    if (!inRange) {
        tracking_ = false;
        return;
    }
    if (!tracking_ || count != count_) {
        // A finger left over from before gives false here, so this branch repeats each frame until
        // a new touch begins.
        tracking_ = AnyBegan(touches);
        count_ = count;
        start_ = previous_ = focus;
        SetFocus(focus);
        return;
    }
    if (glm::length(focus - start_) >= Inches(ThresholdUnits)) {
        SetFocus(focus);
        // While waiting, previous_ stays at the start, so the first delta covers the whole way:
        // from x 100 to 125 it is 25.
        SetDelta(focus - previous_);
        previous_ = focus;
        SetState(GestureRecognizerState::Began);
    }
}

}  // namespace mirova
