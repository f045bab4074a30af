/*
 * Reads the anchor position from the focus square and hands it to the AR mover, then goes to the
 * next state. Without either of them the character is not moved.
 */
#include "app/shooting/ar/InitializePositionCharacterVrmForAR.h"

#include "app/characters/touch/VrmARInitializeMover.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void InitializePositionCharacterVrmForAR::OnStateBegin() {
    auto* components = ARSceneObjects::Components("InitializePositionCharacterVrmForAR");
    auto* square = components ? components->GetARFocusSquare() : nullptr;
    // Looked up even when the square is missing, so that both failures reach the log.
    auto* mover = ARSceneObjects::InitializeMover("InitializePositionCharacterVrmForAR");
    if (square && mover) mover->Invoke(square->GetARAnchorPosition());
    TransitionNextState();
}

}  // namespace mirova
