#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueBase.h"
#include "app/ui/ScrollGeneralDialogueData.h"
#include "engine/core/Object.h"

namespace engine {
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// The general dialogue with a scrolling text of a chosen alignment.
class ScrollGeneralDialogue : public DialogueBase<ScrollGeneralDialogueData> {
public:
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Text> dialogueMainText;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<DialogButtonBase> dialogueButton1;
    engine::Ref<DialogButtonBase> dialogueButton2;

    void Show(const ScrollGeneralDialogueData& data) override;
    // Nothing once the button container is gone (the scene is being torn down).
    void Hide() override;

    DialogButtonBase* GetDialogButton1() const { return dialogueButton1.Get(); }
    DialogButtonBase* GetDialogButton2() const { return dialogueButton2.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
