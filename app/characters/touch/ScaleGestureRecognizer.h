#pragma once

#include "app/characters/touch/GestureRecognizer.h"

namespace mirova {

// A pinch with two fingers. It begins once their distance has changed by
// ThresholdUnits inches from where it started, then raises one executing
// update per frame in which the distance changes. ScaleMultiplier is the
// distance now over the distance at the previous update: above 1 while the
// fingers spread, below 1 while they close. It ends when a finger lifts.
class ScaleGestureRecognizer : public GestureRecognizer {
public:
    float ThresholdUnits = 0.15f;

    ScaleGestureRecognizer() {
        MinimumNumberOfTouchesToTrack = 2;
        MaximumNumberOfTouchesToTrack = 2;
    }
    float ScaleMultiplier() const { return scaleMultiplier_; }

protected:
    void ProcessTouches(const std::vector<engine::Touch>& touches) override;
    void OnReset() override {
        tracking_ = false;
        scaleMultiplier_ = 1.0f;
    }

private:
    // Distance now over the last one; fingers on one spot give 1, never a division by zero.
    float Step(float distance);

    bool tracking_ = false;
    float startDistance_ = 0.0f;
    float previousDistance_ = 0.0f;
    float scaleMultiplier_ = 1.0f;
};

}  // namespace mirova
