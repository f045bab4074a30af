/*
 * Switches the object off at Start unless debugging; it never switches one on.
 */
#include "app/frame/ShowIfDebugBuild.h"

#include "app/frame/DebugChecker.h"
#include "engine/core/GameObject.h"

namespace mirova {

void ShowIfDebugBuild::Start() {
    if (!DebugChecker::IsDebug()) GetGameObject()->SetActive(false);
}

}  // namespace mirova
