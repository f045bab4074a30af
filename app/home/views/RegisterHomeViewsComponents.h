#pragma once

namespace mirova {

// Registers the home panels and their parts by class name (call once at start-up).
void RegisterHomeViewsComponents();

}  // namespace mirova
