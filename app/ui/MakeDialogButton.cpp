/*
 * Chooses the button class by testing for the primary kind first, then the general one, and leaves
 * the building to that class's Create. The result can be null.
 */
#include "app/ui/MakeDialogButton.h"

#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/PrimaryDialogueButton.h"

namespace mirova {

DialogButtonBase* MakeDialogButton::Make(const DialogueButtonData& buttonData,
                                         engine::Transform* parentTransform) {
    const auto& type = buttonData.GetDialogButtonType();
    if (type.IsPrimary()) return PrimaryDialogueButton::Create(buttonData, parentTransform);
    if (type.IsGeneral()) return GeneralDialogueButton::Create(buttonData, parentTransform);
    return nullptr;
}

}  // namespace mirova
