#include "app/frame/api/RegisterApiComponents.h"

#include "app/frame/DebugChecker.h"
#include "app/frame/api/DebugWebRequest.h"
#include "app/frame/api/GetProvisioningForS3.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterApiComponents() {
    engine::StateRegistry::Register<GetProvisioningForS3>("GetProvisioningForS3");
    // Debug scenes only exist in development builds; a release build does not know the class.
    if (DebugChecker::IsDebug()) engine::ComponentRegistry::Register<DebugWebRequest>("DebugWebRequest");
}

}  // namespace mirova
