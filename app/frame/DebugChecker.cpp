/*
 * Forwards both questions to the engine's build information on each call; nothing is cached here.
 */
#include "app/frame/DebugChecker.h"

#include "engine/platform/BuildInfo.h"

namespace mirova {

bool DebugChecker::IsDebug() {
    return engine::BuildInfo::IsDevelopmentBuild();
}
bool DebugChecker::IsDevelop() {
    return engine::BuildInfo::IsDevelopmentBuild();
}

}  // namespace mirova
