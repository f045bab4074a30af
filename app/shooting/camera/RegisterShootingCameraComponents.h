#pragma once

namespace mirova {

// The camera and AR scenes' shared states (idle listeners, canvas and drawer preparations, branches,
// play states, character load and change), for the graph files.
void RegisterShootingCameraComponents();

}  // namespace mirova
