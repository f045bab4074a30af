#pragma once

namespace mirova {

// Registers the app frame's components and state classes by name, for scene
// and graph files. Call once when the app starts.
void RegisterFrameComponents();

}  // namespace mirova
