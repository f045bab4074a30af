#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueButtonData.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// The primary (emphasised) dialogue button, made from the template
// "Common/UI/PrimaryDialogueButton".
class PrimaryDialogueButton : public DialogButtonBase {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/PrimaryDialogueButton";

    engine::Ref<engine::Text> buttonName;

    static PrimaryDialogueButton* Create(const DialogueButtonData& data, engine::Transform* parentTransform);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
