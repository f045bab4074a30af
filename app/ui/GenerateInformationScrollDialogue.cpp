/*
 * Shows a text with one button on the information panel and binds the caller's action to that
 * button. If the canvas or the panel is not found, the call returns with nothing shown or bound,
 * so the action does not run.
 */
#include "app/ui/GenerateInformationScrollDialogue.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueBinding.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "engine/core/Log.h"

namespace mirova {

void GenerateInformationScrollDialogue::GenerateButton(const std::string& title, const std::string& message,
                                                       const DialogueButtonData& buttonData,
                                                       std::function<void()> buttonAction,
                                                       engine::GameObject* owner) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("GenerateInformationScrollDialogue");
    if (!canvas) return;
    auto* panel = canvas->GetInformationScrollDialogue();
    if (!panel) {
        engine::Log::Error(
            "GenerateInformationScrollDialogue: the dialogue canvas has no information dialogue");
        return;
    }
    // Show makes the button, so it has to come before the GetDialogButton call below.
    panel->Show(
        InformationScrollDialogueData::InstanceForGeneralOneButtonDialogueData(title, message, buttonData));
    // An empty action is skipped by BindAction, and the button then only hides the panel.
    detail::BindAction(panel->GetDialogButton(), std::move(buttonAction), owner);
}

}  // namespace mirova
