/*
 * Builds a labelled button from its template and switches its picture between two sprites. Create
 * passes on the null of a failed instantiation, while a missing text element only leaves the label
 * unset.
 */
#include "app/ui/GeneralDialogueButton.h"

#include "app/ui/DialogueButtonTemplates.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace mirova {

GeneralDialogueButton* GeneralDialogueButton::Create(const DialogueButtonData& data,
                                                     engine::Transform* parentTransform) {
    auto* button = detail::InstantiateButton<GeneralDialogueButton>(TEMPLATE_PATH, parentTransform);
    if (button && button->buttonName) button->buttonName->SetText(data.GetButtonName());
    return button;
}

void GeneralDialogueButton::SetButtonType(bool isPositive) {
    auto* control = GetGameObject()->GetComponentInChildren<engine::Button>(true);
    if (!control) return;
    // The search starts from the control's object, not the template's root, so an image outside
    // the control is not touched.
    auto* image = control->GetGameObject()->GetComponentInChildren<engine::Image>(true);
    if (!image) return;
    // The sprite is changed on the image itself; the interactable state and the label stay as they
    // are.
    image->SetSprite(isPositive ? positiveButtonImage.Get() : negativeButtonImage.Get());
}

void GeneralDialogueButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("buttonName", buttonName);
    v.Field("negativeButtonImage", negativeButtonImage);
    v.Field("positiveButtonImage", positiveButtonImage);
}

}  // namespace mirova
