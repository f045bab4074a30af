/*
 * A pass-through state with three effects in order: the controller's AddCharacter, the character's
 * Show, then the UI change. A missing components object, controller or character skips only its
 * own step; the transition still happens.
 */
#include "app/shooting/ar/ShowCharacterVrmForAR.h"

#include "app/characters/CharacterVrm.h"
#include "app/shooting/ArUiNavigator.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARController.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void ShowCharacterVrmForAR::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("ShowCharacterVrmForAR"))
        if (auto* controller = components->GetARController()) controller->AddCharacter();
    if (auto* character = ARSceneObjects::ShownCharacter("ShowCharacterVrmForAR")) character->Show();
    ArUiNavigator().GotoStartAR();
    TransitionNextState();
}

}  // namespace mirova
