#pragma once

#include "app/ui/DialogButtonBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace mirova {

// The terms-agreement panel: buttons to read the terms and the privacy policy, to cancel and to
// agree, and the body template of the account description dialogue.
class TitleAgreeTermOfService : public engine::Component {
public:
    engine::Ref<DialogButtonBase> termOfUseButton;
    engine::Ref<DialogButtonBase> privacyPolicyButton;
    engine::Ref<DialogButtonBase> cancelButton;
    engine::Ref<DialogButtonBase> agreeButton;
    engine::Ref<engine::Template> vellAccountDescDialogContentTemplate;

    void VisitFields(engine::FieldVisitor& v) override;

    DialogButtonBase* GetTermOfUseButton() const { return termOfUseButton.Get(); }
    DialogButtonBase* GetPrivacyPolicyButton() const { return privacyPolicyButton.Get(); }
    DialogButtonBase* GetCancelButton() const { return cancelButton.Get(); }
    DialogButtonBase* GetAgreeButton() const { return agreeButton.Get(); }
    engine::Template* GetVellAccountDescDialogContentTemplate() const {
        return vellAccountDescDialogContentTemplate.Get();
    }
};

}  // namespace mirova
