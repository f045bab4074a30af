/*
 * Copies the privacy policy text into the panel's text field, if there is one; closing is left to
 * the base class.
 */
#include "app/home/views/HomeViewPrivacyPolicy.h"

#include "app/frame/PrivacyPolicyData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

void HomeViewPrivacyPolicy::Prepare(const PrivacyPolicyData& data) {
    if (auto* t = displayMessage.Get()) t->SetText(data.GetDisplayMessage());
}

void HomeViewPrivacyPolicy::VisitFields(engine::FieldVisitor& v) {
    ViewWithCloseButton::VisitFields(v);
    v.Field("displayMessage", displayMessage);
}

}  // namespace mirova
