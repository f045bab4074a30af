/*
 * Makes the AR component types known to the component registry in a single call, each under a
 * string equal to its class name.
 */
#include "engine/ar/RegisterArComponents.h"

#include "engine/ar/ARCameraManager.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARPointCloud.h"
#include "engine/ar/ARPointCloudManager.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/ar/ARSession.h"
#include "engine/core/ComponentRegistry.h"

namespace engine::ar {

void RegisterArComponents() {
    // The string is separate from the type: renaming a class leaves its registered name unchanged
    // until the string is edited too.
    ComponentRegistry::Register<ARSession>("ARSession");
    ComponentRegistry::Register<ARCameraManager>("ARCameraManager");
    ComponentRegistry::Register<ARPlaneManager>("ARPlaneManager");
    ComponentRegistry::Register<ARPlane>("ARPlane");
    ComponentRegistry::Register<ARPointCloudManager>("ARPointCloudManager");
    ComponentRegistry::Register<ARPointCloud>("ARPointCloud");
    ComponentRegistry::Register<ARRaycastManager>("ARRaycastManager");
    ComponentRegistry::Register<AROcclusionManager>("AROcclusionManager");
}

}  // namespace engine::ar
