#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace mirova {

// Fades the black-out's alpha towards a level in thousandths over lerpTime
// seconds, reporting every step to OnUpdateAlpha. A new level stops the
// fade under way and starts from where the alpha stands.
class FadeUiController : public engine::Component {
public:
    static constexpr std::int16_t MAX_ALPHA_VALUE = 1000;
    static constexpr std::int16_t ACTIVE_ALPHA = 998;

    std::int16_t currentAlpha = ACTIVE_ALPHA;
    float lerpTime = 0.1f;
    std::function<void(float)> OnUpdateAlpha;
    float alpha = 0.0f;

    void Initialize(std::function<void(float)> action) { OnUpdateAlpha = std::move(action); }
    void UpdateWarningUi(std::int16_t level);
    // Fade to 0.998.
    void ActiveFade() { UpdateWarningUi(ACTIVE_ALPHA); }
    // Fade to 0, unless already asked for.
    void InactiveFade();
    bool IsFading() const { return fading_; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

private:
    void StartFade(float target);
    void Step();

    bool fading_ = false;
    float target_ = 0.0f;
    float timer_ = 0.0f;
    std::int64_t startedFrame_ = -1;
};

}  // namespace mirova
