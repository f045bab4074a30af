#pragma once

namespace mirova {

// Registers the selection buttons, lists and toggles by their class names.
void RegisterSelectComponents();

}  // namespace mirova
