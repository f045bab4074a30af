#pragma once

namespace engine {

// Registers the components of engine/anim by class name.
void RegisterAnimComponents();

}  // namespace engine
