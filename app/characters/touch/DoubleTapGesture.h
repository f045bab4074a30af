#pragma once

#include "app/characters/touch/GestureRecognizer.h"

namespace mirova {

// One update of a two-finger drag (made from the two-finger pan), as the touch
// detector forwards it.
class DoubleTapGesture {
public:
    static DoubleTapGesture InstanceByGestureRecognizer(const GestureRecognizer& recognizer) {
        return DoubleTapGesture(static_cast<int>(recognizer.State()), recognizer.DeltaX(),
                                recognizer.DeltaY(), recognizer.FocusX(), recognizer.FocusY());
    }

    int State() const { return state_; }
    float DeltaX() const { return deltaX_; }
    float DeltaY() const { return deltaY_; }
    float FocusX() const { return focusX_; }
    float FocusY() const { return focusY_; }

private:
    DoubleTapGesture(int state, float deltaX, float deltaY, float focusX, float focusY)
        : state_(state), deltaX_(deltaX), deltaY_(deltaY), focusX_(focusX), focusY_(focusY) {}
    int state_;
    float deltaX_;
    float deltaY_;
    float focusX_;
    float focusY_;
};

}  // namespace mirova
