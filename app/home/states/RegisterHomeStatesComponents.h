#pragma once

namespace mirova {

// The home scene's start-up states and its states that leave the scene, by the class names the
// graph files use.
void RegisterHomeStatesComponents();

}  // namespace mirova
