/*
 * Offers the panel's four buttons and its dialogue template to the field visitor, each under its
 * member's name; the getters read the same references.
 */
#include "app/frame/title/TitleAgreeTermOfService.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

void TitleAgreeTermOfService::VisitFields(engine::FieldVisitor& v) {
    v.Field("termOfUseButton", termOfUseButton);
    v.Field("privacyPolicyButton", privacyPolicyButton);
    v.Field("cancelButton", cancelButton);
    v.Field("agreeButton", agreeButton);
    v.Field("vellAccountDescDialogContentTemplate", vellAccountDescDialogContentTemplate);
}

}  // namespace mirova
