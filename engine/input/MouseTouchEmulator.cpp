/*
 * Mouse calls drive a state machine that writes each gesture as pointer events into pending_, and
 * Poll hands these over in order and empties the list. A gesture starts only from Mode::None and
 * returns there when it ends, so contacts 0 and 1 are never shared by two gestures.
 */
#include "engine/input/MouseTouchEmulator.h"

#include <algorithm>

namespace engine {

// Center x 100 with spread 40 puts contact 0 at x 80 and contact 1 at x 120, at the same height.
void MouseTouchEmulator::PlacePair(PointerEvent::Kind kind, glm::vec2 center, float spread) {
    Emit(0, kind, center - glm::vec2(spread / 2, 0));
    Emit(1, kind, center + glm::vec2(spread / 2, 0));
}

void MouseTouchEmulator::OnButton(Button button, bool down, glm::vec2 position) {
    if (down) {
        if (mode_ != Mode::None) return;
        if (button == Button::Left) {
            mode_ = Mode::OneFinger;
            Emit(0, PointerEvent::Kind::Down, position);
        } else {
            mode_ = Mode::TwoFingerDrag;
            PlacePair(PointerEvent::Kind::Down, position, settings_.twoFingerSpread);
        }
        return;
    }
    // Only the button that began the gesture can end it. The release of an ignored press, or one
    // that comes after a focus loss, emits nothing.
    if (button == Button::Left && mode_ == Mode::OneFinger) {
        Emit(0, PointerEvent::Kind::Up, position);
        mode_ = Mode::None;
    } else if (button == Button::Right && mode_ == Mode::TwoFingerDrag) {
        PlacePair(PointerEvent::Kind::Up, position, settings_.twoFingerSpread);
        mode_ = Mode::None;
    }
}

void MouseTouchEmulator::OnMotion(glm::vec2 position) {
    if (mode_ == Mode::OneFinger) {
        Emit(0, PointerEvent::Kind::Move, position);
    } else if (mode_ == Mode::TwoFingerDrag) {
        PlacePair(PointerEvent::Kind::Move, position, settings_.twoFingerSpread);
    }
}

void MouseTouchEmulator::OnWheel(float notches, glm::vec2 position, bool pinchModifier) {
    if (!pinchModifier || notches == 0.0f) return;
    if (mode_ == Mode::None) {
        mode_ = Mode::Pinch;
        // The center is fixed here; later wheel events change the distance only, wherever the
        // cursor is.
        pinchCenter_ = position;
        pinchDistance_ = settings_.pinchStartDistance;
        PlacePair(PointerEvent::Kind::Down, pinchCenter_, pinchDistance_);
    } else if (mode_ != Mode::Pinch) {
        return;
    }
    idleFrames_ = 0;
    // Also runs for the notch that started the pinch: with the default settings, one notch up puts
    // the fingers down 200 apart and moves them to 220.
    pinchDistance_ = std::max(settings_.pinchMinDistance, pinchDistance_ + notches * settings_.pinchStep);
    PlacePair(PointerEvent::Kind::Move, pinchCenter_, pinchDistance_);
}

void MouseTouchEmulator::EndPinch() {
    PlacePair(PointerEvent::Kind::Up, pinchCenter_, pinchDistance_);
    mode_ = Mode::None;
}

void MouseTouchEmulator::OnPinchModifierReleased() {
    if (mode_ == Mode::Pinch) EndPinch();
}

void MouseTouchEmulator::OnFocusLost() {
    switch (mode_) {
        case Mode::None:
            return;
        case Mode::OneFinger:
            Emit(0, PointerEvent::Kind::Cancel, {});
            break;
        case Mode::TwoFingerDrag:
        case Mode::Pinch:
            Emit(0, PointerEvent::Kind::Cancel, {});
            Emit(1, PointerEvent::Kind::Cancel, {});
            break;
    }
    mode_ = Mode::None;
}

void MouseTouchEmulator::Poll(std::vector<PointerEvent>& out) {
    // Idle time is counted in polls since the last wheel event; with a limit of 12 the 13th lifts
    // the fingers. This comes before the copy so that the Up events leave in the same poll.
    if (mode_ == Mode::Pinch && ++idleFrames_ > settings_.pinchIdleFrames) EndPinch();
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace engine
