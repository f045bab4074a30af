/*
 * Requests the support page first, then leaves the state without waiting for input.
 */
#include "app/frame/title/ShowTitleSupport.h"

#include "app/frame/TitleUiNavigator.h"

namespace mirova {

void ShowTitleSupport::OnStateBegin() {
    TitleUiNavigator::GotoSupport();
    TransitionNextState();
}

}  // namespace mirova
