#pragma once

namespace mirova {

// The external account's component and states, by the class names the scene and graph files use.
void RegisterAccountComponents();

}  // namespace mirova
