#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueButtonData.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// A general dialogue button, made from the template
// "Common/UI/GeneralDialogueButton". It can show a positive or a negative
// picture.
class GeneralDialogueButton : public DialogButtonBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/GeneralDialogueButton";

    engine::Ref<engine::Text> buttonName;
    engine::Ref<engine::Sprite> negativeButtonImage;
    engine::Ref<engine::Sprite> positiveButtonImage;

    // Instantiates the template under `parentTransform` with the datum's
    // label; nullptr (with an error) when the template is missing.
    static GeneralDialogueButton* Create(const DialogueButtonData& data, engine::Transform* parentTransform);

    void SetButtonType(bool isPositive) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
