#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace mirova {

// The title logo's animation with two states: "LogoIdle", a slow breathing of the logo's
// scale, and "LogoTap", a short pulse that settles back to the resting size.
class TitleLogoAnimator : public engine::Component {
public:
    static constexpr const char* LOGO_IDLE = "LogoIdle";
    static constexpr const char* LOGO_TAP = "LogoTap";
    static constexpr float TAP_SECONDS = 0.3f;

    // The logo it animates (its own object when unset).
    engine::Ref<engine::Transform> animator;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

    void PlayDefaultAnimation() { Play(LOGO_IDLE); }
    void PlayTapAnimation() { Play(LOGO_TAP); }
    const std::string& CurrentState() const { return state_; }

private:
    void Play(const char* state);

    std::string state_;
    float elapsed_ = 0;
};

}  // namespace mirova
