/*
 * Holds one store for the whole program, empty until Instance fills it, and passes Put, Get and
 * Delete on to it under a single key.
 */
#include "app/account/CredentialManager.h"

#include "app/account/PlatformCredentialManager.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"

namespace mirova {
namespace {

std::unique_ptr<ICredentialManager>& Slot() {
    static std::unique_ptr<ICredentialManager> instance;
    return instance;
}

}  // namespace

ICredentialManager& CredentialManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<PlatformCredentialManager>();
    return *slot;
}

// The previous store is destroyed here, so a reference taken earlier from Instance must not be
// used afterwards.
void CredentialManager::SetInstance(std::unique_ptr<ICredentialManager> instance) {
    Slot() = std::move(instance);
}

std::string CredentialManager::Key() {
    return engine::DeviceProfile::Current().packageId + "-vellcast-id";
}

void CredentialManager::Put(const std::string& value) {
    Instance().Put(Key(), value);
}

std::optional<std::string> CredentialManager::Get() {
    // A failed read looks like a missing credential to the caller; Put and Delete have no such
    // guard and let the exception through.
    try {
        return Instance().Get(Key());
    } catch (const std::exception&) {
        // The store's own text is not logged: it may quote what it failed to read.
        engine::Log::Warning("invalid token");
        return std::nullopt;
    }
}

void CredentialManager::Delete() {
    Instance().Delete(Key());
}

}  // namespace mirova
