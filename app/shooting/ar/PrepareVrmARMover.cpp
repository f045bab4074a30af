/*
 * Hands the ray-cast manager to the viewport's mover and moves on. The mover is started only when
 * display, components and mover all exist; otherwise this is skipped silently here.
 */
#include "app/shooting/ar/PrepareVrmARMover.h"

#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PrepareVrmARMover::OnStateBegin() {
    auto* display = ARSceneObjects::Display("PrepareVrmARMover");
    auto* components = ARSceneObjects::Components("PrepareVrmARMover");
    if (display && components)
        if (auto* mover = display->GetVrmARMover()) mover->StartUp(components->GetARRaycastManager());
    TransitionNextState();
}

}  // namespace mirova
