/*
 * Returns to the main page, then shows a modal dialogue whose body comes from a template held by
 * the agreement panel. The handler on the dialogue's close subject makes the transition, so the
 * state stays current until then; with no dialogue to show, it follows the same link at once.
 */
#include "app/frame/title/ShowVellAccountDescDialog.h"

#include <memory>

#include "app/frame/TitleUiNavigator.h"
#include "app/frame/title/TitleCanvasBehaviour.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "engine/core/Log.h"

namespace mirova {

void ShowVellAccountDescDialog::OnStateBegin() {
    TitleUiNavigator::GotoMain();
    // Made whole from its template when it is missing.
    auto* canvas = CommonDialogueCanvasBehaviour::Instance(true);
    auto* dialogue = canvas ? canvas->GetModalScreenDialogue() : nullptr;
    if (!dialogue) {
        engine::Log::Error("ShowVellAccountDescDialog: there is no modal dialogue; moving on without it");
        TitleUiNavigator::GotoMain();
        Transition(nextToState);
        return;
    }
    auto* title = TitleCanvasBehaviour::Instance(false);
    auto* panel = title ? title->GetTitleAgreeTermOfService() : nullptr;
    engine::Ref<engine::Template> body(panel ? panel->GetVellAccountDescDialogContentTemplate() : nullptr);
    engine::Ref<ShowVellAccountDescDialog> self(this);
    // Each visit has its own flag, shared with its handler, which outlives this call. The first
    // close sets it, and later closes of the same dialogue no longer cause a transition from this
    // visit.
    auto closed = std::make_shared<bool>(false);
    // Subscribed before Show, so a close cannot come before there is a handler for it.
    dialogue->OnCloseSubject()
        .Subscribe([self, closed](bool) {
            if (*closed) return;
            *closed = true;
            TitleUiNavigator::GotoMain();
            if (auto* s = self.Get()) s->Transition(s->nextToState);
        })
        .AddTo(GetGameObject());
    dialogue->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        TITLE, body, std::nullopt, std::nullopt, {}, AUTO_CLOSE_SECONDS));
}

}  // namespace mirova
