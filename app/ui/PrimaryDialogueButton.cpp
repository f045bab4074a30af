/*
 * Instantiates the button's template under the given parent and writes the datum's name on its
 * label. If no button is made, the null goes back to the caller; a button without a label is
 * returned with its name unset.
 */
#include "app/ui/PrimaryDialogueButton.h"

#include "app/ui/DialogueButtonTemplates.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

PrimaryDialogueButton* PrimaryDialogueButton::Create(const DialogueButtonData& data,
                                                     engine::Transform* parentTransform) {
    auto* button = detail::InstantiateButton<PrimaryDialogueButton>(TEMPLATE_PATH, parentTransform);
    if (button && button->buttonName) button->buttonName->SetText(data.GetButtonName());
    return button;
}

void PrimaryDialogueButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("buttonName", buttonName);
}

}  // namespace mirova
