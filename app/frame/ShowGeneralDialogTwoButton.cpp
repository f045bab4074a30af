/*
 * Shows a two-button choice in the shared general dialogue and turns the first push into one of
 * two transitions. Both subscriptions share one handler and end together.
 */
#include "app/frame/ShowGeneralDialogTwoButton.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogueData.h"

namespace mirova {

void ShowGeneralDialogTwoButton::OnStateBegin() {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("ShowGeneralDialogTwoButton");
    auto* dialogue = canvas ? canvas->GetGeneralDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(GeneralDialogueData::InstanceForGeneralTwoButtonDialogueData(
        titleString.Get(), messageString.Get(),
        DialogueButtonData::InstanceForGeneralDialogueButton(buttonLeftString.Get()),
        DialogueButtonData::InstanceForPrimaryDialogueButton(buttonRightString.Get())));
    auto* leftButton = dialogue->GetDialogButton1();
    auto* rightButton = dialogue->GetDialogButton2();
    // Both buttons are required: if either is missing, neither is listened to and the state stays.
    if (!leftButton || !rightButton) return;
    engine::Ref<ShowGeneralDialogTwoButton> self(this);
    // `left` tells which button was pushed. The handler holds a Ref, so a push after the state is
    // destroyed is ignored.
    auto follow = [self](bool left) {
        auto* s = self.Get();
        if (!s) return;
        // Both subscriptions end before the transition, so pushing the other button afterwards
        // can't follow the second link.
        s->left_.Dispose();
        s->right_.Dispose();
        s->Transition(left ? s->onButtonLeftState : s->onButtonRightState);
    };
    // Clears what an earlier visit may have left when the graph moved on without a push.
    left_.Dispose();
    right_.Dispose();
    left_ = leftButton->OnButtonPushed().Subscribe([follow](bool) { follow(true); });
    right_ = rightButton->OnButtonPushed().Subscribe([follow](bool) { follow(false); });
    left_.AddTo(GetGameObject());
    right_.AddTo(GetGameObject());
}

}  // namespace mirova
