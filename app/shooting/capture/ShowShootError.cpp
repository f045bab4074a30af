/*
 * Holds the flow in this state behind a two-button dialogue; the transition is made by the button
 * callbacks, not by OnStateBegin.
 */
#include "app/shooting/capture/ShowShootError.h"

#include "app/frame/PermissionChecker.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/GenerateGeneralDialogue.h"

namespace mirova {

void ShowShootError::OnStateBegin() {
    engine::Ref<ShowShootError> self(this);
    auto openSettings = [self] {
        PermissionChecker::RequestDetailSettings();
        // Follows the settings request directly, without checking whether the permission has been
        // granted.
        if (auto* s = self.Get()) s->TransitionNextState();
    };
    auto back = [self] {
        if (auto* s = self.Get()) s->TransitionNextState();
    };
    GenerateGeneralDialogue::GenerateTwoButton(
        TITLE, MESSAGE, DialogueButtonData::InstanceForGeneralDialogueButton(OPEN_SETTINGS),
        DialogueButtonData::InstanceForGeneralDialogueButton(BACK), openSettings, back, GetGameObject());
}

}  // namespace mirova
