#pragma once

#include <functional>
#include <string>

#include "app/ui/DialogueButtonData.h"

namespace engine {
class GameObject;
}

namespace mirova {

// Shows the general dialogue and binds a caller's actions to its buttons.
// The bindings live until `owner` is destroyed, not until the dialogue closes;
// a push first hides the dialogue, then runs the action. Without a loaded
// dialogue canvas nothing is shown and an error is logged.
class GenerateGeneralDialogue {
public:
    static void GenerateOneButton(const std::string& title, const std::string& message,
                                  const DialogueButtonData& buttonData, std::function<void()> button1Action,
                                  engine::GameObject* owner);
    static void GenerateTwoButton(const std::string& title, const std::string& message,
                                  const DialogueButtonData& buttonData1,
                                  const DialogueButtonData& buttonData2, std::function<void()> button1Action,
                                  std::function<void()> button2Action, engine::GameObject* owner);
};

}  // namespace mirova
