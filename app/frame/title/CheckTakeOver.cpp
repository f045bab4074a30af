/*
 * Opens a two-button dialogue on entry and passes the answer on as the flag of
 * TransitionNextState.
 */
#include "app/frame/title/CheckTakeOver.h"

#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void CheckTakeOver::OnStateBegin() {
    // Each handler checks this reference first, so an answer after the state is gone does nothing.
    engine::Ref<CheckTakeOver> self(this);
    GenerateGeneralDialogue::GenerateTwoButton(
        "プレイデータの確認", MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton("キャンセル"),
        DialogueButtonData::InstanceForPrimaryDialogueButton("使用する"),
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState(false);
        },
        [self] {
            if (auto* s = self.Get()) s->TransitionNextState(true);
        },
        GetGameObject());
}

}  // namespace mirova
