/*
 * Shows the Android update dialogue and waits for its button, which tries to open the store page
 * and then requests the next state.
 */
#include "app/frame/ShowUpdatePopupForAndroid.h"

#include "app/frame/AppLinks.h"
#include "app/frame/CommonDataProvider.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"

namespace mirova {

void ShowUpdatePopupForAndroid::OnStateBegin() {
    // The returned message is dropped on purpose; without this call it would stay queued and a
    // later ShowErrorPopup would show it.
    CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
    engine::Ref<ShowUpdatePopupForAndroid> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(BUTTON),
        [self] {
            if (auto* s = self.Get()) s->ButtonPushAction();
        },
        GetGameObject());
}

void ShowUpdatePopupForAndroid::ButtonPushAction() {
    const auto result = engine::ExternalBrowser::Open(AppLinks::Read().androidStoreUrl);
    // A page that can't be opened is only logged; the transition below follows in either case, so
    // the graph isn't held here.
    if (!result.started)
        engine::Log::Warning("ShowUpdatePopupForAndroid: the store page is not opened: {}", result.error);
    TransitionNextState();
}

}  // namespace mirova
