/*
 * Turns pointer positions into a value, and the value into the fill's width. Presses and drags
 * both go through SetFromPointer to SetValue, which clamps, redraws and then notifies.
 */
#include "app/home/views/VolumeSlider.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace mirova {

void VolumeSlider::SetValue(float v) {
    // std::clamp needs ordered bounds, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    const bool changed = v != value;
    value = v;
    UpdateFill();
    // Sent last, so a subscriber sees the new value and fill.
    if (changed) onValueChanged.OnNext(value);
}

void VolumeSlider::UpdateFill() {
    auto* fill = fillRect.Get();
    if (!fill) return;
    const float span = maxValue - minValue;
    // An empty range would divide by zero, so the fill is drawn at 0.
    const float t = span != 0 ? (value - minValue) / span : 0;
    fill->SetAnchorMax({t, fill->AnchorMax().y});
}

void VolumeSlider::SetFromPointer(const engine::PointerEventData& e) {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (!rect) return;
    auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position);
    if (!local) return;
    const auto r = rect->GetRect();
    if (r.width <= 0) return;
    // With r.x = -100 and width 200, local x 50 gives 0.75; places past either end stop at 0 or 1.
    const float t = std::clamp((local->x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void VolumeSlider::OnPointerDown(engine::PointerEventData& e) {
    SetFromPointer(e);
}

void VolumeSlider::OnInitializePotentialDrag(engine::PointerEventData& e) {
    // Follows the finger at once rather than after the drag threshold.
    e.useDragThreshold = false;
}

void VolumeSlider::OnDrag(engine::PointerEventData& e) {
    SetFromPointer(e);
}

void VolumeSlider::Awake() {
    // A value loaded through VisitFields hasn't passed SetValue, so the fill is drawn here.
    UpdateFill();
}

void VolumeSlider::VisitFields(engine::FieldVisitor& v) {
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("value", value);
    v.Field("fillRect", fillRect);
}

}  // namespace mirova
