#pragma once

namespace mirova {

// Registers the prop components (PropObject, PropManager, CreateProp) by class name.
void RegisterPropComponents();

}  // namespace mirova
