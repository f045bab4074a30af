#pragma once

namespace mirova {

// Registers the shared UI's components by name, for scene and template
// files. Call once when the app starts (after the engine's UI components).
void RegisterAppUiComponents();

}  // namespace mirova
