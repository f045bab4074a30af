/*
 * Forwards each call to the engine's UI navigator as one fixed event name and keeps no state, so
 * the result depends on who listens for that name.
 */
#include "app/frame/CommonGeneralDialogueController.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

void CommonGeneralDialogueController::ShowGeneralDialogue() {
    engine::UiNavigator::Send("ShowGeneralDialogue");
}
void CommonGeneralDialogueController::ShowScrollGeneralDialogue() {
    engine::UiNavigator::Send("ShowScrollGeneralDialogue");
}
void CommonGeneralDialogueController::Hide() {
    engine::UiNavigator::Send("Hide");
}

}  // namespace mirova
