/*
 * Reads the help row from its slot, shows it in the scroll dialogue and turns a press of the
 * dialogue's button into the close transition. A missing row, dialogue or button ends the begin
 * early, and then nothing here follows the link.
 */
#include "app/home/states/ShowHelpDetail.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "engine/core/Log.h"

namespace mirova {

void ShowHelpDetail::OnStateBegin() {
    // Kept as a member so that ContentData() returns the row of the latest begin, or null if the
    // slot was empty.
    contentData = targetData.Get();
    if (!contentData) {
        engine::Log::Warning("{}: no help row to show", Label());
        return;
    }
    auto* canvas = CommonDialogueCanvasBehaviour::Find("ShowHelpDetail");
    auto* dialogue = canvas ? canvas->GetInformationScrollDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(InformationScrollDialogueData(
        contentData->GetName(), contentData->GetDetailText(), contentData->GetDetailImageUrl(),
        DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"), engine::TextAnchor::UpperLeft, true));
    auto* button = dialogue->GetDialogButton();
    if (!button) return;
    engine::Ref<ShowHelpDetail> self(this);
    closeSubscription = button->OnButtonPushed().Subscribe([self](const bool&) {
        if (auto* s = self.Get()) s->Transition(s->close);
    });
}

void ShowHelpDetail::OnStateEnd() {
    closeSubscription.Dispose();
}

}  // namespace mirova
