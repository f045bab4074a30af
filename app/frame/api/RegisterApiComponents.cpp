#include "app/frame/api/RegisterApiComponents.h"

#include "app/frame/api/GetProvisioningForS3.h"
#include "engine/fsm/StateRegistry.h"

namespace mirova {

void RegisterApiComponents() {
    engine::StateRegistry::Register<GetProvisioningForS3>("GetProvisioningForS3");
}

}  // namespace mirova
