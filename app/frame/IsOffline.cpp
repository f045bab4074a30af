/*
 * Branches once, on entry, by the shared flag; it does not probe the connection.
 */
#include "app/frame/IsOffline.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

void IsOffline::OnStateBegin() {
    TransitionNextState(CommonDataProvider::Instance().NetworkTypeData().IsOffline());
}

}  // namespace mirova
