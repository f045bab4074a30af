/*
 * Shows the canvas's general dialogue for a caller and attaches the caller's actions to its
 * buttons. Each call finds the canvas, takes its panel, shows a new record and only then binds,
 * because Show replaces the buttons. BindAction also serves the information and scrolling dialogue
 * generators.
 */
#include "app/ui/GenerateGeneralDialogue.h"

#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogueBinding.h"
#include "app/ui/GeneralDialogueData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

namespace detail {
void BindAction(DialogButtonBase* button, std::function<void()> action, engine::GameObject* owner) {
    // A button that could not be made, or an empty action, leaves nothing to bind. Calling an
    // empty std::function would throw on the push, so it is kept out of the stream here.
    if (!button || !action) return;
    auto subscription =
        button->OnButtonPushed().Subscribe([action = std::move(action)](const bool&) { action(); });
    // The casts give both branches the common type engine::Object*, which the conditional operator
    // needs. Even while the owner lives, the binding ends early if the button is retired by the
    // panel's next showing.
    subscription.AddTo(owner ? static_cast<engine::Object*>(owner) : static_cast<engine::Object*>(button));
}
}  // namespace detail

void GenerateGeneralDialogue::GenerateOneButton(const std::string& title, const std::string& message,
                                                const DialogueButtonData& buttonData,
                                                std::function<void()> button1Action,
                                                engine::GameObject* owner) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("GenerateGeneralDialogue");
    if (!canvas) return;
    auto* panel = canvas->GetGeneralDialogue();
    if (!panel) {
        engine::Log::Error("GenerateGeneralDialogue: the dialogue canvas has no general dialogue");
        return;
    }
    panel->Show(GeneralDialogueData::InstanceForGeneralOneButtonDialogueData(title, message, buttonData));
    // The button is read after Show, which has just made it and subscribed the panel's own hide to
    // it.
    detail::BindAction(panel->GetDialogButton1(), std::move(button1Action), owner);
}

void GenerateGeneralDialogue::GenerateTwoButton(const std::string& title, const std::string& message,
                                                const DialogueButtonData& buttonData1,
                                                const DialogueButtonData& buttonData2,
                                                std::function<void()> button1Action,
                                                std::function<void()> button2Action,
                                                engine::GameObject* owner) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("GenerateGeneralDialogue");
    if (!canvas) return;
    auto* panel = canvas->GetGeneralDialogue();
    if (!panel) {
        engine::Log::Error("GenerateGeneralDialogue: the dialogue canvas has no general dialogue");
        return;
    }
    panel->Show(GeneralDialogueData::InstanceForGeneralTwoButtonDialogueData(title, message, buttonData1,
                                                                             buttonData2));
    // Each action goes to its own button. If one of them is empty, that button still closes the
    // dialogue and does nothing more.
    detail::BindAction(panel->GetDialogButton1(), std::move(button1Action), owner);
    detail::BindAction(panel->GetDialogButton2(), std::move(button2Action), owner);
}

}  // namespace mirova
