#pragma once

namespace mirova {

// Registers the touch components by class name (TouchDetector, GestureHost,
// VrmMover, VrmARMover).
void RegisterCharactersTouchComponents();

}  // namespace mirova
