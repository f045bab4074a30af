#pragma once

namespace mirova {

// Registers the help and web-view components by their class names.
void RegisterHelpComponents();

}  // namespace mirova
