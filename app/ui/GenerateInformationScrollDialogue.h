#pragma once

#include <functional>
#include <string>

#include "app/ui/DialogueButtonData.h"

namespace engine {
class GameObject;
}

namespace mirova {

// Shows the information dialogue with a text (no picture, top-centre) and one
// button whose pushes run `buttonAction` while `owner` lives.
class GenerateInformationScrollDialogue {
public:
    static void GenerateButton(const std::string& title, const std::string& message,
                               const DialogueButtonData& buttonData, std::function<void()> buttonAction,
                               engine::GameObject* owner);
};

}  // namespace mirova
