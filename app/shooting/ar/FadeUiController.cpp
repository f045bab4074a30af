/*
 * Moves an alpha towards a requested level over several frames and hands each value to the
 * callback. A new level starts a fade through StartFade, which takes one step at once, and Update
 * takes the rest.
 */
#include "app/shooting/ar/FadeUiController.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"

namespace mirova {

void FadeUiController::UpdateWarningUi(std::int16_t level) {
    // Asking for the same level again must not restart the timer, since callers may ask every
    // frame.
    if (currentAlpha == level) return;
    currentAlpha = level;
    StartFade(level <= 0 ? 0.0f : static_cast<float>(level) / static_cast<float>(MAX_ALPHA_VALUE));
}

void FadeUiController::InactiveFade() {
    if (currentAlpha == 0) return;
    currentAlpha = 0;
    StartFade(0.0f);
}

void FadeUiController::StartFade(float target) {
    fading_ = true;
    target_ = target;
    timer_ = 0.0f;
    startedFrame_ = engine::Time::FrameCount();
    // The first step is taken at once, the next ones once a frame.
    Step();
}

void FadeUiController::Step() {
    if (timer_ < lerpTime) {
        timer_ += engine::Time::DeltaTime();
        const float t = lerpTime > 0.0f ? std::clamp(timer_ / lerpTime, 0.0f, 1.0f) : 1.0f;
        // Each step starts from the current alpha. With lerpTime 0.1 and frames of 0.05 s, a fade
        // from 0 to 0.998 gives 0.499, then 0.998; the next step reports the exact target and ends
        // the fade.
        alpha = alpha + (target_ - alpha) * t;
        if (OnUpdateAlpha) OnUpdateAlpha(alpha);
        return;
    }
    fading_ = false;
    if (OnUpdateAlpha) OnUpdateAlpha(target_);
}

void FadeUiController::Update() {
    // Skips the frame in which the fade began, as StartFade has already taken that frame's step.
    if (fading_ && engine::Time::FrameCount() != startedFrame_) Step();
}

void FadeUiController::VisitFields(engine::FieldVisitor& v) {
    v.Field("lerpTime", lerpTime);
}

}  // namespace mirova
