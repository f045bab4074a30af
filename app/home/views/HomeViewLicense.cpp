/*
 * Copies the display message from the license data into the panel's text, if that text is set.
 */
#include "app/home/views/HomeViewLicense.h"

#include "app/frame/LicenseData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

void HomeViewLicense::Prepare(const LicenseData& data) {
    if (auto* t = displayMessage.Get()) t->SetText(data.GetDisplayMessage());
}

void HomeViewLicense::VisitFields(engine::FieldVisitor& v) {
    // Keeps the close-button base's own fields in the visit.
    ViewWithCloseButton::VisitFields(v);
    v.Field("displayMessage", displayMessage);
}

}  // namespace mirova
