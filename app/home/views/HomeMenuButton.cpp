/*
 * Switches a footer button between its two looks and forwards clicks on its control to PushButton,
 * which emits on the button's stream.
 */
#include "app/home/views/HomeMenuButton.h"

#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

// The two objects get opposite states: true shows selectedObject and hides unSelectedObject.
// Either may be unset.
void HomeMenuButton::Prepare(bool isSelected) {
    if (auto* on = selectedObject.Get()) on->SetActive(isSelected);
    if (auto* off = unSelectedObject.Get()) off->SetActive(!isSelected);
}

void HomeMenuButton::Awake() {
    if (!button) button = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
    BindClick(button, this, &HomeMenuButton::PushButton);
}

void HomeMenuButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("selectedObject", selectedObject);
    v.Field("unSelectedObject", unSelectedObject);
    v.Field("button", button);
}

}  // namespace mirova
