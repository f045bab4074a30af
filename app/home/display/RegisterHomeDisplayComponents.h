#pragma once

namespace mirova {

// Registers the home display's components and the home navigation states by
// class name (call once at start-up).
void RegisterHomeDisplayComponents();

}  // namespace mirova
