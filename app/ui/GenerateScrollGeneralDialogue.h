/*
 * Declares static entry points that show a scrolling dialogue with one or two buttons and attach
 * the caller's actions. The class holds no state, so it need not be instantiated.
 */
#pragma once

#include <functional>
#include <string>

#include "app/ui/DialogueButtonData.h"

namespace engine {
class GameObject;
}

namespace mirova {

// Like GenerateGeneralDialogue, on the scrolling general dialogue (text
// aligned top-centre).
class GenerateScrollGeneralDialogue {
public:
    static void GenerateOneButton(const std::string& title, const std::string& message,
                                  const DialogueButtonData& buttonData, std::function<void()> button1Action,
                                  engine::GameObject* owner);
    // Actions pair with buttons by position: button1Action belongs to buttonData1 and
    // button2Action to buttonData2. One owner governs both bindings.
    static void GenerateTwoButton(const std::string& title, const std::string& message,
                                  const DialogueButtonData& buttonData1,
                                  const DialogueButtonData& buttonData2, std::function<void()> button1Action,
                                  std::function<void()> button2Action, engine::GameObject* owner);
};

}  // namespace mirova
