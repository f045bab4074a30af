/*
 * Hides the shown character, if there is one, then has the UI navigator go to the position reset
 * and passes to the next state.
 */
#include "app/shooting/ar/HideCharacterVrmForAR.h"

#include "app/characters/CharacterVrm.h"
#include "app/shooting/ArUiNavigator.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void HideCharacterVrmForAR::OnStateBegin() {
    if (auto* character = ARSceneObjects::ShownCharacter("HideCharacterVrmForAR")) character->Hide();
    ArUiNavigator().GotoPositionReset();
    TransitionNextState();
}

}  // namespace mirova
