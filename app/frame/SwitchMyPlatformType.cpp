/*
 * Picks one of three links from the shared platform type when the state begins; a platform that is
 * neither Android nor iPhone takes pcAndOtherState.
 */
#include "app/frame/SwitchMyPlatformType.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

void SwitchMyPlatformType::OnStateBegin() {
    const auto& platform = CommonDataProvider::Instance().MyPlatformType();
    if (platform.IsAndroid()) {
        Transition(androidState);
    } else if (platform.IsIphone()) {
        Transition(iphonePlayerState);
    } else {
        Transition(pcAndOtherState);
    }
}

void SwitchMyPlatformType::TransitionNextState() {
    Transition(androidState);
}

}  // namespace mirova
