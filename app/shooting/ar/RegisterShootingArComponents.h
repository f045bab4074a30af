#pragma once

namespace mirova {

// Registers the AR scene's start check, focus square, placement, occlusion,
// light estimation and black-out components and states by class name, for
// scene, template and graph files. Call once at start-up.
void RegisterShootingArComponents();

}  // namespace mirova
