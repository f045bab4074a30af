/*
 * Branches once, on entry, by the answer of DebugChecker.
 */
#include "app/frame/IsDebug.h"

#include "app/frame/DebugChecker.h"

namespace mirova {

void IsDebug::OnStateBegin() {
    TransitionNextState(DebugChecker::IsDebug());
}

}  // namespace mirova
