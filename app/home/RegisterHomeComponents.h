#pragma once

namespace mirova {

// Registers the home module's components by class name (call once at start-up).
void RegisterHomeComponents();

}  // namespace mirova
