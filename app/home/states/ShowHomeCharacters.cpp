/*
 * After the panel event, moves the camera to the character view if there is a mover, then shows
 * the character; without a viewport it does neither.
 */
#include "app/home/states/ShowHomeCharacters.h"

#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "app/home/states/HomeViewport.h"

namespace mirova {

void ShowHomeCharacters::AfterEvent() {
    auto* display = CurrentHomeViewport("ShowHomeCharacters");
    if (!display) return;
    if (auto* mover = display->GetCameraMover()) mover->MoveToCharacterViewPosition();
    display->Show();
}

}  // namespace mirova
