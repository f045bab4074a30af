#pragma once

#include "app/characters/touch/ScaleGestureRecognizer.h"

namespace mirova {

// One update of a pinch, as the touch detector forwards it.
class ScaleGesture {
public:
    static ScaleGesture InstanceByGestureRecognizer(const ScaleGestureRecognizer& recognizer) {
        return ScaleGesture(static_cast<int>(recognizer.State()), recognizer.ScaleMultiplier());
    }

    int State() const { return state_; }
    float ScaleMultiplier() const { return scaleMultiplier_; }

private:
    ScaleGesture(int state, float scaleMultiplier) : state_(state), scaleMultiplier_(scaleMultiplier) {}
    int state_;
    float scaleMultiplier_;
};

}  // namespace mirova
