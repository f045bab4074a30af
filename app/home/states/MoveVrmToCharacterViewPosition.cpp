/*
 * Asks the home camera mover for the character-view move and leaves the state without waiting for
 * it to finish.
 */
#include "app/home/states/MoveVrmToCharacterViewPosition.h"

#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/states/HomeViewport.h"

namespace mirova {

void MoveVrmToCharacterViewPosition::OnStateBegin() {
    if (auto* mover = CurrentHomeCameraMover("MoveVrmToCharacterViewPosition"))
        mover->MoveToCharacterViewPosition();
    // Runs without a mover too, so the flow goes on.
    TransitionNextState();
}

}  // namespace mirova
