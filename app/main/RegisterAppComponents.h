#pragma once

namespace mirova {

// Registers every component, state and resource loader the app's scenes and graphs name: the
// engine's, the app frame's, the shared UI's, the title's and the executable's own.
void RegisterAppComponents();

}  // namespace mirova
