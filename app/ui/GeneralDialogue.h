#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueBase.h"
#include "app/ui/GeneralDialogueData.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// The general dialogue: title, text and one or two buttons. Each Show
// replaces what the panel showed before; a push hides the panel before any
// caller's action bound to that button runs.
class GeneralDialogue : public DialogueBase<GeneralDialogueData> {
public:
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Text> dialogueMainText;
    engine::Ref<DialogButtonBase> dialogueButton1;
    engine::Ref<DialogButtonBase> dialogueButton2;

    void Show(const GeneralDialogueData& data) override;
    void Hide() override;

    DialogButtonBase* GetDialogButton1() const { return dialogueButton1.Get(); }
    DialogButtonBase* GetDialogButton2() const { return dialogueButton2.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
