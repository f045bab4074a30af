/*
 * Asks the navigator to close before the inherited begin step runs.
 */
#include "app/home/display/HomeUiGotoClose.h"

#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

void HomeUiGotoClose::OnStateBegin() {
    HomeUiNavigator::GotoClose();
    GotoNextState::OnStateBegin();
}

}  // namespace mirova
