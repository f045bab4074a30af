/*
 * The state opens a one-button dialogue and stays current until the press; the callback goes
 * through a Ref and does nothing once that yields null.
 */
#include "app/shooting/ar/ShowCanNotUseArDialogueForIos.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ShowCanNotUseArDialogueForIos::OnStateBegin() {
    engine::Ref<ShowCanNotUseArDialogueForIos> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(BACK_BUTTON),
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        GetGameObject());
}

}  // namespace mirova
