/*
 * Asks for confirmation on entry and follows the link of the pressed button; the browser is not
 * opened here.
 */
#include "app/frame/title/ConfirmOpenInquireUrl.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ConfirmOpenInquireUrl::OnStateBegin() {
    // The answer comes after this method has returned, so the handlers check that the state still
    // exists.
    engine::Ref<ConfirmOpenInquireUrl> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton("いいえ"),
        DialogueButtonData::InstanceForPrimaryDialogueButton("はい"),
        [self] {
            if (auto* s = self.Get()) s->Transition(s->backButtonChanged);
        },
        [self] {
            if (auto* s = self.Get()) s->Transition(s->openUrlButtonChanged);
        },
        GetGameObject());
}

}  // namespace mirova
