/*
 * Shows one error message and then waits: the graph moves when the dialogue's button calls
 * ButtonPushAction().
 */
#include "app/frame/ShowErrorPopup.h"

#include "app/frame/CommonDataProvider.h"
#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ShowErrorPopup::OnStateBegin() {
    // Takes a single message per visit, so with three queued, two remain for later visits.
    ErrorMessage message = CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
    // The dialogue's callback may outlive the state; a push after that does nothing.
    engine::Ref<ShowErrorPopup> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        message.GetTitle(), message.GetMessage(), message.GetDialogueButtonData(),
        [self] {
            if (auto* s = self.Get()) s->ButtonPushAction();
        },
        GetGameObject());
}

void ShowErrorPopup::ButtonPushAction() {
    TransitionNextState();
}

}  // namespace mirova
