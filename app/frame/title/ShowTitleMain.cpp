/*
 * Switches to the main page and follows the next link in one call.
 */
#include "app/frame/title/ShowTitleMain.h"

#include "app/frame/TitleUiNavigator.h"

namespace mirova {

void ShowTitleMain::OnStateBegin() {
    TitleUiNavigator::GotoMain();
    TransitionNextState();
}

}  // namespace mirova
