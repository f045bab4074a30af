/*
 * Picks its link as soon as the state begins; with isDebugVellAccount on, the debug flag replaces
 * the real login check.
 */
#include "app/account/states/CheckLoggedIn.h"

#include "app/frame/DebugOptions.h"
#include "app/frame/api/MirovaWebApi.h"

namespace mirova {

void CheckLoggedIn::OnStateBegin() {
    const auto& debug = DebugOptions::Current();
    const bool loggedIn =
        debug.isDebugVellAccount ? debug.isDebugVellAccountLoggedIn : MirovaWebApi::IsLogin();
    Transition(loggedIn ? alreadyLoggedIn : needLogIn);
}

}  // namespace mirova
