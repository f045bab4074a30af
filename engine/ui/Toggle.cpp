/*
 * Setters and clicks meet in Set, which stores the state, lets the group switch the others off,
 * tints the graphic and then emits the event. The toggle registers with its group while it is
 * active and enabled, so OnEnable, OnDisable and SetGroup keep that membership current. Reading
 * saved fields bypasses Set: it updates the tint but emits nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Graphic* Toggle::GetGraphic() const {
    return graphic_.Get();
}
ToggleGroup* Toggle::Group() const {
    return group_.Get();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is told. The group switches the others off through SetIsOn, so their
    // events come before this one, and are sent even if this change is silent.
    isOn_ = on;
    if (on) {
        if (auto* g = group_.Get(); g && IsActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    ShowGraphic();
    if (notify) onValueChanged_.OnNext(on);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic_.Get()) g->SetTint(isOn_ ? Color::White() : Color::Clear());
}

void Toggle::SetGraphic(Graphic* g) {
    // A graphic that is given up gets its tint back; otherwise it would stay invisible if the
    // toggle was off.
    if (auto* old = graphic_.Get(); old && old != g) old->SetTint(Color::White());
    graphic_ = Ref<Graphic>(g);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (auto* old = group_.Get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(g);
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (auto* g = group_.Get(); g && isOn_ && !g->AllowSwitchOff()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* g = group_.Get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic_);
    v.Field("group", group_);
    if (v.Reading()) ShowGraphic();
}

}  // namespace engine
