/*
 * Holds the one CameraDataProvider in a function-local static pointer; fetch it through Instance()
 * each time, since Destroy() invalidates references already taken.
 */
#include "app/shooting/CameraDataProvider.h"

namespace mirova {

namespace {
std::unique_ptr<CameraDataProvider>& Slot() {
    static std::unique_ptr<CameraDataProvider> instance;
    return instance;
}
}  // namespace

CameraDataProvider& CameraDataProvider::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new CameraDataProvider());
    return *slot;
}

void CameraDataProvider::Destroy() {
    Slot().reset();
}

}  // namespace mirova
