/*
 * Opens a two-button dialogue on entry and turns the answer into a flag; no sign-in is started
 * here.
 */
#include "app/frame/title/ConfirmByPlatformSignInDialogue.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ConfirmByPlatformSignInDialogue::OnStateBegin() {
    // The handlers run later, when a button is pressed, and do nothing if the state no longer
    // exists.
    engine::Ref<ConfirmByPlatformSignInDialogue> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        "サインイン", "サインインを行いますか？",
        DialogueButtonData::InstanceForGeneralDialogueButton("キャンセル"),
        DialogueButtonData::InstanceForPrimaryDialogueButton("OK"),
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState(false);
        },
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState(true);
        },
        GetGameObject());
}

}  // namespace mirova
