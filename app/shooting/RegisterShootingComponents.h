#pragma once

namespace mirova {

// Registers the shooting scenes' components and states by class name (call
// once at start-up).
void RegisterShootingComponents();

}  // namespace mirova
