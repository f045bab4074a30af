#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// A control the user can operate (a button, a toggle). It takes input only
// when interactable, enabled, active and not under a CanvasGroup that turns
// interaction off; it tints its target graphic by its state (normal,
// pressed, disabled).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed = Color::FromBytes(200, 200, 200);
        Color disabled = Color::FromBytes(200, 200, 200, 128);
        float colorMultiplier = 1;
    };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Whether it takes input now (see above).
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyState(); }
    void VisitFields(FieldVisitor& v) override;

protected:
    void ApplyState();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::Selectable::Transition, "None", "ColorTint");
