/*
 * Hides the popup on a push and then runs the stored action.
 */
#include "app/frame/SingleButtonPopup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/uinav/UiPopup.h"

namespace mirova {

void SingleButtonPopup::PushButton() {
    if (auto* popup = uiPopup.Get()) popup->Hide();
    // Runs even without a popup; an unset action is skipped, since calling an empty std::function
    // throws.
    if (pushButtonAction) pushButtonAction();
}

void SingleButtonPopup::VisitFields(engine::FieldVisitor& v) {
    v.Field("uiPopup", uiPopup);
}

}  // namespace mirova
