#pragma once

namespace mirova {

// Registers the capture's components, states and the graph type "Texture"
// (a grabbed picture) once at start-up.
void RegisterShootingCaptureComponents();

}  // namespace mirova
