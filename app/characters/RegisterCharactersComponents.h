#pragma once

namespace mirova {

// Registers the character classes (components and states), the VRM
// components and loaders they need, the bundle entry types "vrm" (costume
// models) and "vrma" (clips), and how a viewport names the costume it shows.
void RegisterCharactersComponents();

}  // namespace mirova
