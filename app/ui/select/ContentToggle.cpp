/*
 * Switches between a left and a right side by sliding a knob and swapping the highlight of two
 * labels. A click goes through PushButton, which flips the side, updates the view and then emits;
 * the two Force methods share the same view update but stay silent.
 */
#include "app/ui/select/ContentToggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void ContentToggle::VisitFields(engine::FieldVisitor& v) {
    v.Field("toggleParent", toggleParent);
    v.Field("toggleImage", toggleImage);
    v.Field("leftTextImage", leftTextImage);
    v.Field("rightTextImage", rightTextImage);
    v.Field("button", button);
    v.Field("toggleType", toggleType);
}

void ContentToggle::Awake() {
    if (!button) return;
    engine::Ref<ContentToggle> self(this);
    button->OnClick()
        .Subscribe([self](const engine::Unit&) {
            if (self) self->PushButton();
        })
        .AddTo(GetGameObject());
}

void ContentToggle::Start() {
    // The labels start as left picked whatever the side; the knob stays where it is.
    if (leftTextImage) leftTextImage->ShowSelected();
    if (rightTextImage) rightTextImage->ShowUnSelected();
}

const engine::Subject<ToggleType>& ContentToggle::OnToggleTypeChanged() {
    if (!toggleTypeChangeSubject) toggleTypeChangeSubject.emplace();
    return *toggleTypeChangeSubject;
}

void ContentToggle::PushButton() {
    // Without both labels a push is ignored as a whole: no flip and no emission.
    if (!leftTextImage || !rightTextImage) return;
    toggleType = GetChangedToggleType(toggleType);
    UpdateView(MOVE_DURATION);
    if (toggleTypeChangeSubject) toggleTypeChangeSubject->OnNext(toggleType);
}

void ContentToggle::ForceToLeft() {
    toggleType = ToggleType::Left;
    // The 0 applies to the knob only; the labels still fade over their own duration.
    UpdateView(0);
}

void ContentToggle::ForceToRight() {
    toggleType = ToggleType::Right;
    UpdateView(0);
}

void ContentToggle::UpdateView(float duration) {
    if (!leftTextImage || !rightTextImage) return;
    glm::vec2 target(0);
    // The right end is the track's width less the knob's: a track of 200 and a knob of 80 give x =
    // 120. The left end is 0.
    if (toggleType == ToggleType::Right && toggleParent && toggleImage)
        target = glm::vec2(toggleParent->Size().x - toggleImage->Size().x, 0);
    if (toggleImage) {
        // Starting from the present position lets a push during a slide turn the knob back from
        // where it is, without a jump.
        const glm::vec2 from = toggleImage->AnchoredPosition();
        engine::Ref<engine::RectTransform> knob = toggleImage;
        UiTween::Run(knobTween, this, duration, MOVE_EASE, [knob, from, target](float t) {
            if (knob) knob->SetAnchoredPosition(from + (target - from) * t);
        });
    }
    if (toggleType == ToggleType::Right) {
        leftTextImage->ShowUnSelected();
        rightTextImage->ShowSelected();
    } else {
        leftTextImage->ShowSelected();
        rightTextImage->ShowUnSelected();
    }
}

}  // namespace mirova
