/*
 * Asks ARComponents to put the focus square out of use, then goes to the next state whether or not
 * the components were found.
 */
#include "app/shooting/ar/CompletedARFocusSquare.h"

#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void CompletedARFocusSquare::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("CompletedARFocusSquare"))
        components->InvalidationARFocusSquareObject();
    TransitionNextState();
}

}  // namespace mirova
