#pragma once

namespace mirova {

// Sends the UI-navigation events that show and hide the general dialogues;
// bound to controls in the scene layouts.
class CommonGeneralDialogueController {
public:
    static void ShowGeneralDialogue();        // "ShowGeneralDialogue"
    static void ShowScrollGeneralDialogue();  // "ShowScrollGeneralDialogue"
    static void Hide();                       // "Hide"
};

}  // namespace mirova
