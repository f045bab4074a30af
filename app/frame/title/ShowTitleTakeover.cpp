/*
 * Requests the takeover page, then leaves at once; button input is not handled here.
 */
#include "app/frame/title/ShowTitleTakeover.h"

#include "app/frame/TitleUiNavigator.h"

namespace mirova {

void ShowTitleTakeover::OnStateBegin() {
    TitleUiNavigator::GotoTakeover();
    TransitionNextState();
}

}  // namespace mirova
