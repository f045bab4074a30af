/*
 * Shows a modal with two buttons and turns a press into a transition. The state keeps no
 * subscription handles: AddTo ties them to its game object, and First ends each one after a single
 * press. The two are independent, so a press of one button does not end the other's subscription.
 */
#include "app/account/states/SNSConnectivityDialog.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace mirova {

void SNSConnectivityDialog::VisitFields(engine::FieldVisitor& v) {
    v.Field("accountConnectDialogContentTemplate", accountConnectDialogContentTemplate);
}

void SNSConnectivityDialog::OnStateBegin() {
    auto* canvas = CommonDialogueCanvasBehaviour::Instance(true);
    auto* dialogue = canvas ? canvas->GetModalScreenDialogue() : nullptr;
    // A missing canvas and a missing dialogue both end here as a refusal, so the graph does not
    // wait for a press that cannot come.
    if (!dialogue) {
        engine::Log::Error("SNSConnectivityDialog: there is no modal dialogue; the link is not offered");
        Transition(cancelState);
        return;
    }
    dialogue->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        TITLE, accountConnectDialogContentTemplate,
        DialogueButtonData::InstanceForGeneralDialogueButton(NO_LABEL),
        DialogueButtonData::InstanceForPrimaryDialogueButton(CONNECT_LABEL), {}, 3.0f));
    engine::Ref<SNSConnectivityDialog> self(this);
    auto* owner = GetGameObject();
    // Button 1 is the "no" label and button 2 the connect label, in the order given to Show.
    if (auto* no = dialogue->GetDialogButton1()) {
        no->OnButtonPushed()
            .First()
            .Subscribe([self](bool) {
                if (auto* s = self.Get()) s->Transition(s->cancelState);
            })
            .AddTo(owner);
    }
    if (auto* connect = dialogue->GetDialogButton2()) {
        connect->OnButtonPushed()
            .First()
            .Subscribe([self](bool) {
                if (auto* s = self.Get()) s->Transition(s->nextState);
            })
            .AddTo(owner);
    }
}

}  // namespace mirova
