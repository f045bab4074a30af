/*
 * Clears the cache when the state begins and picks the dialogue text from the result. The state
 * does not move on by itself: only the button's callback makes the transition.
 */
#include "app/frame/DeleteAssetCacheAll.h"

#include "app/frame/BundleCache.h"
#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void DeleteAssetCacheAll::OnStateBegin() {
    if (BundleCache::ClearAll()) {
        ShowSuccessPopup();
    } else {
        ShowErrorPopup();
    }
}

void DeleteAssetCacheAll::ShowSuccessPopup() {
    Show(SUCCESS_TEXT);
}
void DeleteAssetCacheAll::ShowErrorPopup() {
    Show(FAILURE_TEXT);
}

void DeleteAssetCacheAll::Show(const char* text) {
    // The callback may run after this state is destroyed, so it holds a Ref and checks it; with
    // the state gone, a press does nothing.
    engine::Ref<DeleteAssetCacheAll> self(this);
    GenerateGeneralDialogue::GenerateOneButton(
        TITLE, text, DialogueButtonData::InstanceForPrimaryDialogueButton(BUTTON),
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState();
        },
        GetGameObject());
}

}  // namespace mirova
