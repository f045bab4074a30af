/*
 * Keeps a control's pressed and interactable flags and turns them into a tint on its target
 * graphic. The setters and pointer handlers change a flag and then call ApplyState, which picks
 * one color from the current state. LateUpdate, in the header, calls it again, so a change made
 * elsewhere, such as in a CanvasGroup or the color block, shows without a notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic_.Get();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // A press is dropped here, or the control would show as pressed when made interactable again.
    if (!v) pressed_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic goes back to white, since ApplyState will no longer reach it.
    if (auto* old = targetGraphic_.Get(); old && old != g) old->SetTint(Color::White());
    targetGraphic_ = Ref<Graphic>(g);
    ApplyState();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(GetGameObject()->GetComponent<Graphic>());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

// Not guarded by IsInteractable: a release must end the press even if the control was turned off
// meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (auto* g = targetGraphic_.Get()) g->SetTint(Color::White());
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic_.Get();
    if (!g || transition_ != Transition::ColorTint) return;
    Color c = !IsInteractable() ? colors_.disabled : (pressed_ ? colors_.pressed : colors_.normal);
    // The multiplier scales alpha too: an alpha of 0.5 with a multiplier of 2 becomes 1.
    float m = colors_.colorMultiplier;
    g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic_);
    v.Field("transition", transition_);
    v.Field("normalColor", colors_.normal);
    v.Field("pressedColor", colors_.pressed);
    v.Field("disabledColor", colors_.disabled);
    v.Field("colorMultiplier", colors_.colorMultiplier);
}

}  // namespace engine
