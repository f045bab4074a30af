/*
 * Entering the state opens a two-button dialogue and waits: the state moves on only when a button
 * callback picks toUpdateState or the next state. The callbacks hold a Ref and do nothing once it
 * yields null.
 */
#include "app/shooting/ar/ShowCanNotUseArDialogueForAndroid.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ShowCanNotUseArDialogueForAndroid::OnStateBegin() {
    engine::Ref<ShowCanNotUseArDialogueForAndroid> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(UPDATE_BUTTON),
        DialogueButtonData::InstanceForGeneralDialogueButton(BACK_BUTTON),
        [self] {
            if (auto* s = self.Get()) s->Transition(s->toUpdateState);
        },
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        GetGameObject());
}

}  // namespace mirova
