#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// A horizontal slider: a press or a drag on its rectangle sets the value from
// the pointer's place along it; the fill rectangle's right edge follows the value.
class VolumeSlider : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    engine::Ref<engine::RectTransform> fillRect;

    float GetValue() const { return value; }
    // Held within the range; notifies when it changes.
    void SetValue(float v);
    const engine::Subject<float>& OnValueChanged() const { return onValueChanged; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetFromPointer(const engine::PointerEventData& e);
    void UpdateFill();

    float value = 1;
    engine::Subject<float> onValueChanged;
};

}  // namespace mirova
