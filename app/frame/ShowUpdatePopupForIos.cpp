/*
 * Shows the iOS update dialogue; the graph waits for the button, whose handler opens the store
 * link and requests the next state.
 */
#include "app/frame/ShowUpdatePopupForIos.h"

#include "app/frame/AppLinks.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"

namespace mirova {

void ShowUpdatePopupForIos::OnStateBegin() {
    // Called for its effect on the queue: one message is removed and its text is not used.
    CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
    // Lets the dialogue's callback find out whether the state still exists when the button is
    // pushed.
    engine::Ref<ShowUpdatePopupForIos> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(BUTTON),
        [self] {
            if (auto* s = self.Get()) s->ButtonPushAction();
        },
        GetGameObject());
}

void ShowUpdatePopupForIos::ButtonPushAction() {
    const auto result = engine::ExternalBrowser::Open(AppLinks::Read().iosStoreUrl);
    if (!result.started)
        engine::Log::Warning("ShowUpdatePopupForIos: the store page is not opened: {}", result.error);
    // Reached even when the browser didn't start.
    TransitionNextState();
}

}  // namespace mirova
