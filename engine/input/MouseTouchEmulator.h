#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/TouchSource.h"

namespace engine {

// Makes touches from a desktop mouse, so the phone gestures work in a window:
//  - left button drag: one finger (contact 0);
//  - right button drag: two fingers side by side that move together (a
//    two-finger drag, contacts 0 and 1);
//  - wheel while the pinch modifier (Ctrl) is held: two fingers about the
//    cursor that move apart (wheel up) or together (wheel down), a pinch; it
//    ends when the modifier is released or after a few frames without wheel.
// One gesture at a time: buttons pressed during another gesture are ignored.
// Positions are screen pixels, origin bottom-left. Not thread-safe: feed it
// and poll it on the main thread.
class MouseTouchEmulator : public TouchSource {
public:
    struct Settings {
        float twoFingerSpread = 80.0f;      // pixels between the two fingers of a drag
        float pinchStartDistance = 200.0f;  // pixels between the fingers when a pinch starts
        float pinchStep = 20.0f;            // pixels per wheel notch
        float pinchMinDistance = 20.0f;
        int pinchIdleFrames = 12;  // polls without wheel before the pinch lifts
    };
    enum class Button { Left, Right };

    MouseTouchEmulator() = default;
    explicit MouseTouchEmulator(Settings settings) : settings_(settings) {}

    void OnButton(Button button, bool down, glm::vec2 position);
    void OnMotion(glm::vec2 position);
    // `notches` > 0 is wheel up (away from the user).
    void OnWheel(float notches, glm::vec2 position, bool pinchModifier);
    void OnPinchModifierReleased();
    // The window lost focus or the pointer left: every finger is cancelled.
    void OnFocusLost();

    void Poll(std::vector<PointerEvent>& out) override;

    bool Active() const { return mode_ != Mode::None; }

private:
    enum class Mode { None, OneFinger, TwoFingerDrag, Pinch };
    void Emit(int id, PointerEvent::Kind kind, glm::vec2 position) {
        pending_.push_back({id, kind, position});
    }
    void PlacePair(PointerEvent::Kind kind, glm::vec2 center, float spread);
    void EndPinch();

    Settings settings_;
    Mode mode_ = Mode::None;
    glm::vec2 pinchCenter_{0.0f};
    float pinchDistance_ = 0.0f;
    int idleFrames_ = 0;
    std::vector<PointerEvent> pending_;
};

}  // namespace engine
