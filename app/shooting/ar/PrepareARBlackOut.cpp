/*
 * Passes the shown character to the AR black-out, then moves on. Without components or a black-out
 * nothing is passed, but the transition still happens.
 */
#include "app/shooting/ar/PrepareARBlackOut.h"

#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PrepareARBlackOut::OnStateBegin() {
    if (auto* components = ARSceneObjects::Components("PrepareARBlackOut"))
        if (auto* view = components->GetARBlackOut())
            view->SetCharacterVrm(ARSceneObjects::ShownCharacter("PrepareARBlackOut"));
    TransitionNextState();
}

}  // namespace mirova
