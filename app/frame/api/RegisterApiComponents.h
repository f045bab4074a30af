#pragma once

namespace mirova {

// Registers the API's state classes by name, for graph files, and (in development builds) its
// debug component. Call once when the app starts.
void RegisterApiComponents();

}  // namespace mirova
