/*
 * Builds the shared data hub on first use and keeps its settings handle and provisioning value
 * current.
 */
#include "app/frame/CommonDataProvider.h"

#include "app/frame/ApplicationConfigs.h"

namespace mirova {

namespace {
std::unique_ptr<CommonDataProvider>& Slot() {
    static std::unique_ptr<CommonDataProvider> instance;
    return instance;
}
}  // namespace

CommonDataProvider& CommonDataProvider::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new CommonDataProvider());
    return *slot;
}

void CommonDataProvider::ResetInstanceForTests() {
    Slot().reset();
}

CommonDataProvider::CommonDataProvider() : applicationConfigs(mirova::ApplicationConfigs::Instance()) {}

mirova::ApplicationConfigs* CommonDataProvider::ApplicationConfigs() {
    // The constructor's load may have failed or the asset may be gone, so each call with an empty
    // handle tries again.
    if (!applicationConfigs)
        applicationConfigs = engine::Ref<mirova::ApplicationConfigs>(mirova::ApplicationConfigs::Instance());
    return applicationConfigs.Get();
}

void CommonDataProvider::SetProvisioning(mirova::Provisioning value) {
    // Stored before the announcement, so a subscriber that reads Provisioning() already sees the
    // new value.
    provisioning = value;
    onProvisioningComplete.OnNext(*provisioning);
}

}  // namespace mirova
