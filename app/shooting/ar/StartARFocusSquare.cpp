/*
 * Asks the scene's ARComponents to activate the focus square, then moves on even when no
 * components are found.
 */
#include "app/shooting/ar/StartARFocusSquare.h"

#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void StartARFocusSquare::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("StartARFocusSquare"))
        components->ActivationARFocusSquareObject();
    TransitionNextState();
}

}  // namespace mirova
