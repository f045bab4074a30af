/*
 * Fills the panel from a record and activates it last, once text, title and buttons are set. Hide
 * only deactivates the object, so the contents stay until the next Show replaces them.
 */
#include "app/ui/ScrollGeneralDialogue.h"

#include "app/ui/DialogueButtonSlots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mirova {

void ScrollGeneralDialogue::Show(const ScrollGeneralDialogueData& data) {
    if (scrollRect) scrollRect->ScrollToTop();
    if (dialogueMainText) {
        dialogueMainText->SetAlignment(data.GetTextAlignment());
        dialogueMainText->SetText(data.GetMainText());
    }
    if (dialogueTitleText) dialogueTitleText->SetText(data.GetTitleText());
    // The old buttons go before new ones are made, because both showings use the same container.
    detail::RetireButtons(buttonParent.Get());
    dialogueButton1.Reset();
    dialogueButton2.Reset();
    // The closure keeps a Ref and checks it, as the dialogue may be gone when a button calls it.
    engine::Ref<ScrollGeneralDialogue> self(this);
    auto hide = [self] {
        if (auto* p = self.Get()) p->Hide();
    };
    dialogueButton1 = detail::MakeButton(data.GetDialogueButton1(), buttonParent.Get(), this, hide);
    dialogueButton2 = detail::MakeButton(data.GetDialogueButton2(), buttonParent.Get(), this, hide);
    GetGameObject()->SetActive(true);
}

void ScrollGeneralDialogue::Hide() {
    if (GetGameObject()->ActiveSelf() && buttonParent) GetGameObject()->SetActive(false);
}

// The button refs are not visited; Show fills them at run time.
void ScrollGeneralDialogue::VisitFields(engine::FieldVisitor& v) {
    DialogueBase::VisitFields(v);
    v.Field("buttonParent", buttonParent);
    v.Field("dialogueMainText", dialogueMainText);
    v.Field("scrollRect", scrollRect);
}

}  // namespace mirova
