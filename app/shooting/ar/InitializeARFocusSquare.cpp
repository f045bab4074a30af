/*
 * Initializes the focus square when the scene has one, and goes to the next state in either case
 * so the flow is not held up.
 */
#include "app/shooting/ar/InitializeARFocusSquare.h"

#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void InitializeARFocusSquare::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("InitializeARFocusSquare"))
        if (auto* square = components->GetARFocusSquare()) square->Initialize();
    TransitionNextState();
}

}  // namespace mirova
