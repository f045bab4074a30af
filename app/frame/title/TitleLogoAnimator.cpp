/*
 * Sets the logo's scale on each update from the time since the last Play, which restarts that
 * time; until a first Play the scale is left alone.
 */
#include "app/frame/title/TitleLogoAnimator.h"

#include <cmath>
#include <numbers>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace mirova {

void TitleLogoAnimator::VisitFields(engine::FieldVisitor& v) {
    v.Field("animator", animator);
}

void TitleLogoAnimator::Play(const char* state) {
    state_ = state;
    elapsed_ = 0;
}

void TitleLogoAnimator::Update() {
    if (state_.empty()) return;
    elapsed_ += engine::Time::DeltaTime();
    float scale = 1.0f;
    if (state_ == LOGO_IDLE) {
        // One breath takes 3 seconds, between 0.98 and 1.02: at 0.75 s the sine is 1 and the scale
        // 1.02.
        scale = 1.0f + 0.02f * std::sin(elapsed_ * 2.0f * std::numbers::pi_v<float> / 3.0f);
    } else if (elapsed_ < TAP_SECONDS) {
        // Half a sine wave: the scale peaks at 1.12 after 0.15 s and is back near 1 at 0.3 s,
        // where the default of 1 takes over without a jump.
        scale = 1.0f + 0.12f * std::sin(elapsed_ / TAP_SECONDS * std::numbers::pi_v<float>);
    }
    engine::Transform* target = animator.Get() ? animator.Get() : GetGameObject()->GetTransform();
    target->SetLocalScale(glm::vec3(scale));
}

}  // namespace mirova
