#pragma once

namespace mirova {

// Registers the rig updater, the motion transfer and the per-frame model components by class name.
void RegisterRigComponents();

}  // namespace mirova
