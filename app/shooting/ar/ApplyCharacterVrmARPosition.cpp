/*
 * Moves the character to the position kept in ARDataProvider as the state begins, then goes to the
 * next state at once, even when no mover was found.
 */
#include "app/shooting/ar/ApplyCharacterVrmARPosition.h"

#include "app/characters/touch/VrmARInitializeMover.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void ApplyCharacterVrmARPosition::OnStateBegin() {
    if (auto* mover = ARSceneObjects::InitializeMover("ApplyCharacterVrmARPosition"))
        mover->Invoke(ARDataProvider::Instance().characterVrmARPosition);
    TransitionNextState();
}

}  // namespace mirova
