/*
 * Asks for confirmation on entry and follows the link of the pressed button; the cache itself is
 * not touched here.
 */
#include "app/frame/title/ConfirmDeleteCache.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ConfirmDeleteCache::OnStateBegin() {
    // The answer comes after this method has returned, so the handlers check that the state still
    // exists.
    engine::Ref<ConfirmDeleteCache> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton("いいえ"),
        DialogueButtonData::InstanceForPrimaryDialogueButton("はい"),
        [self] {
            if (auto* s = self.Get()) s->Transition(s->backButtonChanged);
        },
        [self] {
            if (auto* s = self.Get()) s->Transition(s->deleteCacheButtonChanged);
        },
        GetGameObject());
}

}  // namespace mirova
