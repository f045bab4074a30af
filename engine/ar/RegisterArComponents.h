#pragma once

namespace engine::ar {

// Registers the AR components by class name (ARSession, ARCameraManager,
// ARPlaneManager, ARPlane, ARPointCloudManager, ARPointCloud, ARRaycastManager,
// AROcclusionManager).
void RegisterArComponents();

}  // namespace engine::ar
