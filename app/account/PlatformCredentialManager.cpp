/*
 * Opens the default store only while none is held, so one given to the constructor stays in use.
 */
#include "app/account/PlatformCredentialManager.h"

namespace mirova {

engine::CredentialStore& PlatformCredentialManager::Store() {
    if (!store_) store_ = engine::CredentialStore::OpenDefault();
    return *store_;
}

}  // namespace mirova
