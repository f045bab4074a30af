/*
 * Shows a message on the canvas's scrolling dialogue and binds the caller's actions to its one or
 * two buttons. Both entry points get the panel from one helper, show a record on it and then bind
 * through the shared BindAction. No state is kept between calls, so the panel is looked up afresh
 * each time.
 */
#include "app/ui/GenerateScrollGeneralDialogue.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueBinding.h"
#include "app/ui/ScrollGeneralDialogueData.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {
// Returns null when either the canvas or its scrolling panel is missing. The name passed to Find
// is this generator's own, and only the missing panel is logged in this function.
ScrollGeneralDialogue* Panel() {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("GenerateScrollGeneralDialogue");
    if (!canvas) return nullptr;
    auto* panel = canvas->GetScrollGeneralDialogue();
    if (!panel)
        engine::Log::Error("GenerateScrollGeneralDialogue: the dialogue canvas has no scrolling dialogue");
    return panel;
}
}  // namespace

void GenerateScrollGeneralDialogue::GenerateOneButton(const std::string& title, const std::string& message,
                                                      const DialogueButtonData& buttonData,
                                                      std::function<void()> button1Action,
                                                      engine::GameObject* owner) {
    auto* panel = Panel();
    // Nothing is shown or bound without a panel, and the caller gets no return value to tell it
    // so.
    if (!panel) return;
    panel->Show(
        ScrollGeneralDialogueData::InstanceForGeneralOneButtonDialogueData(title, message, buttonData));
    detail::BindAction(panel->GetDialogButton1(), std::move(button1Action), owner);
}

void GenerateScrollGeneralDialogue::GenerateTwoButton(const std::string& title, const std::string& message,
                                                      const DialogueButtonData& buttonData1,
                                                      const DialogueButtonData& buttonData2,
                                                      std::function<void()> button1Action,
                                                      std::function<void()> button2Action,
                                                      engine::GameObject* owner) {
    auto* panel = Panel();
    if (!panel) return;
    panel->Show(ScrollGeneralDialogueData::InstanceForGeneralTwoButtonDialogueData(title, message,
                                                                                   buttonData1, buttonData2));
    // The buttons are fetched only after Show, and the actions are matched to them by position.
    detail::BindAction(panel->GetDialogButton1(), std::move(button1Action), owner);
    detail::BindAction(panel->GetDialogButton2(), std::move(button2Action), owner);
}

}  // namespace mirova
