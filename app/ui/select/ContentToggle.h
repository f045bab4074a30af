#pragma once

#include <optional>

#include "app/ui/select/SelectTextImage.h"
#include "app/ui/select/ToggleType.h"
#include "app/ui/select/UiTween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace mirova {

// A two-sided toggle: a knob that slides along its track, and two labels that
// show which side is picked. Only a push emits a change.
class ContentToggle : public engine::Component {
public:
    static constexpr float MOVE_DURATION = 0.5f;
    static constexpr UiTween::Ease MOVE_EASE = UiTween::OutQuart;

    engine::Ref<engine::RectTransform> toggleParent;
    engine::Ref<engine::RectTransform> toggleImage;
    engine::Ref<SelectTextImage> leftTextImage;
    engine::Ref<SelectTextImage> rightTextImage;
    engine::Ref<engine::Button> button;
    ToggleType toggleType = ToggleType::Left;

    void PushButton();
    void ForceToLeft();
    void ForceToRight();
    ToggleType GetToggleType() const { return toggleType; }
    static ToggleType GetChangedToggleType(ToggleType before) {
        return before == ToggleType::Right ? ToggleType::Left : ToggleType::Right;
    }
    // Made on first read; pushes before that emit nothing.
    const engine::Subject<ToggleType>& OnToggleTypeChanged();

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void UpdateView(float duration);
    std::optional<engine::Subject<ToggleType>> toggleTypeChangeSubject;
    UiTween::Handle knobTween;
};

}  // namespace mirova
