/*
 * Puts a message into the panel's text field, if there is one.
 */
#include "app/home/views/HomeViewVellAccountConnect.h"

#include "app/frame/LicenseData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

// The text comes from a LicenseData object, though the panel is not the licence view.
void HomeViewVellAccountConnect::Prepare(const LicenseData& data) {
    if (auto* t = displayMessage.Get()) t->SetText(data.GetDisplayMessage());
}

void HomeViewVellAccountConnect::VisitFields(engine::FieldVisitor& v) {
    ViewWithCloseButton::VisitFields(v);
    v.Field("displayMessage", displayMessage);
}

}  // namespace mirova
