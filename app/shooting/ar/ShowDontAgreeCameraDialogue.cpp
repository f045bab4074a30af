/*
 * Opens a one-button dialogue on entry and leaves the state only from the button's callback, which
 * checks its Ref before touching the state.
 */
#include "app/shooting/ar/ShowDontAgreeCameraDialogue.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ShowDontAgreeCameraDialogue::OnStateBegin() {
    engine::Ref<ShowDontAgreeCameraDialogue> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(BACK_BUTTON),
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        GetGameObject());
}

}  // namespace mirova
