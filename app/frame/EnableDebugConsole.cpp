/*
 * Tries to start the console and moves on whatever the result; a refusal is only logged, so the
 * flow never stops here.
 */
#include "app/frame/EnableDebugConsole.h"

#include "engine/core/Log.h"
#include "engine/platform/DebugConsole.h"

namespace mirova {

void EnableDebugConsole::OnStateBegin() {
    if (!engine::DebugConsole::Start())
        engine::Log::Info("EnableDebugConsole: not a development build; no console");
    TransitionNextState();
}

}  // namespace mirova
