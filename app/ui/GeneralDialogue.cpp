/*
 * Fills the panel from a record, rebuilds its buttons and switches its object on; a push on either
 * button switches it off again. Each Show makes new buttons, so a caller must fetch them after
 * Show, not before.
 */
#include "app/ui/GeneralDialogue.h"

#include "app/ui/DialogueButtonSlots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace mirova {

void GeneralDialogue::Show(const GeneralDialogueData& data) {
    if (dialogueTitleText) dialogueTitleText->SetText(data.GetTitleText());
    if (dialogueMainText) dialogueMainText->SetText(data.GetMainText());
    // Both slots are cleared first: a record with fewer buttons leaves no
    // button of the previous showing behind.
    detail::RetireButtons(buttonParent.Get());
    dialogueButton1.Reset();
    dialogueButton2.Reset();
    engine::Ref<GeneralDialogue> self(this);
    auto hide = [self] {
        if (auto* p = self.Get()) p->Hide();
    };
    // An absent datum leaves its slot empty, so the getter then returns null.
    dialogueButton1 = detail::MakeButton(data.GetDialogueButton1(), buttonParent.Get(), this, hide);
    dialogueButton2 = detail::MakeButton(data.GetDialogueButton2(), buttonParent.Get(), this, hide);
    GetGameObject()->SetActive(true);
}

void GeneralDialogue::Hide() {
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

void GeneralDialogue::VisitFields(engine::FieldVisitor& v) {
    DialogueBase::VisitFields(v);
    // The two button references are left out because Show makes them at run time.
    v.Field("buttonParent", buttonParent);
    v.Field("dialogueMainText", dialogueMainText);
}

}  // namespace mirova
