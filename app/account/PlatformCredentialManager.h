#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/account/ICredentialManager.h"
#include "engine/storage/CredentialStore.h"

namespace mirova {

// The credential store of this platform: the engine's (the desktop secret service, or an
// encrypted file readable only by the user). Opened on first use.
class PlatformCredentialManager : public ICredentialManager {
public:
    PlatformCredentialManager() = default;
    // A store on the given engine store (tests use a file store in a folder of their own).
    explicit PlatformCredentialManager(std::unique_ptr<engine::CredentialStore> store)
        : store_(std::move(store)) {}

    void Put(std::string_view key, std::string_view value) override { Store().Set(key, value); }
    std::optional<std::string> Get(std::string_view key) override { return Store().Get(key); }
    void Delete(std::string_view key) override { Store().Delete(key); }

private:
    engine::CredentialStore& Store();
    std::unique_ptr<engine::CredentialStore> store_;
};

}  // namespace mirova
