#pragma once

namespace mirova {

// Registers the title scene's components and states by name (and the API client's states they
// run with). Call once when the app starts, after RegisterFrameComponents().
void RegisterTitleComponents();

}  // namespace mirova
