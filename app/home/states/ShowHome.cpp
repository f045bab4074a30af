/*
 * Adds the home character to the panel state: the camera move is requested before Show, and
 * skipped when there is no mover.
 */
#include "app/home/states/ShowHome.h"

#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "app/home/states/HomeViewport.h"

namespace mirova {

void ShowHome::AfterEvent() {
    auto* display = CurrentHomeViewport("ShowHome");
    if (!display) return;
    if (auto* mover = display->GetCameraMover()) mover->MoveToDefaultPosition();
    display->Show();
}

}  // namespace mirova
