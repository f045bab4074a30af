/*
 * Keeps the one ARDataProvider in a function-local static pointer; a reference kept from
 * Instance() dangles once Destroy() has run.
 */
#include "app/shooting/ARDataProvider.h"

namespace mirova {

namespace {
std::unique_ptr<ARDataProvider>& Slot() {
    static std::unique_ptr<ARDataProvider> instance;
    return instance;
}
}  // namespace

ARDataProvider& ARDataProvider::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new ARDataProvider());
    return *slot;
}

void ARDataProvider::Destroy() {
    Slot().reset();
}

}  // namespace mirova
