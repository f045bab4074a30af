#pragma once

#include "app/characters/touch/GestureRecognizer.h"

namespace mirova {

// One update of a one-finger pan, as the touch detector forwards it.
class PanGesture {
public:
    static PanGesture InstanceByGestureRecognizer(const GestureRecognizer& recognizer) {
        return PanGesture(static_cast<int>(recognizer.State()), recognizer.DeltaX(), recognizer.DeltaY());
    }

    int State() const { return state_; }
    float DeltaX() const { return deltaX_; }
    float DeltaY() const { return deltaY_; }

private:
    PanGesture(int state, float deltaX, float deltaY) : state_(state), deltaX_(deltaX), deltaY_(deltaY) {}
    int state_;
    float deltaX_;
    float deltaY_;
};

}  // namespace mirova
