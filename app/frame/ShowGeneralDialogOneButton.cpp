/*
 * Fills the shared general dialogue from the graph's texts and listens for one push, which ends
 * the listening and follows the link.
 */
#include "app/frame/ShowGeneralDialogOneButton.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogueData.h"

namespace mirova {

void ShowGeneralDialogOneButton::OnStateBegin() {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("ShowGeneralDialogOneButton");
    auto* dialogue = canvas ? canvas->GetGeneralDialogue() : nullptr;
    // Without a canvas or dialogue there is nothing to push, so the state stays until something
    // else moves the graph.
    if (!dialogue) return;
    dialogue->Show(GeneralDialogueData::InstanceForGeneralOneButtonDialogueData(
        titleString.Get(), messageString.Get(),
        DialogueButtonData::InstanceForGeneralDialogueButton(buttonString.Get())));
    auto* button = dialogue->GetDialogButton1();
    if (!button) return;
    engine::Ref<ShowGeneralDialogOneButton> self(this);
    // Drops a subscription left from an earlier visit that ended without a push; otherwise one
    // push would be handled twice.
    listening_.Dispose();
    listening_ = button->OnButtonPushed().Subscribe([self](bool) {
        auto* s = self.Get();
        if (!s) return;
        // Disposed before the transition, so a second push can't ask for another one.
        s->listening_.Dispose();
        s->Transition(s->onButtonState);
    });
    listening_.AddTo(GetGameObject());
}

}  // namespace mirova
