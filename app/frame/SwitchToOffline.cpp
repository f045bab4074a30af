/*
 * Changes the shared network type before moving on, so the next state already finds offline mode.
 */
#include "app/frame/SwitchToOffline.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

void SwitchToOffline::OnStateBegin() {
    CommonDataProvider::Instance().NetworkTypeData().SwitchToOffline();
    TransitionNextState();
}

}  // namespace mirova
