#pragma once

#include "app/account/ICredentialManager.h"

namespace mirova::VellAccount {

// The iOS store's place holder: keeps nothing. The desktop build uses PlatformCredentialManager.
class KeychainService : public ICredentialManager {
public:
    void Put(std::string_view, std::string_view) override {}
    std::optional<std::string> Get(std::string_view) override { return std::nullopt; }
    void Delete(std::string_view) override {}
};

}  // namespace mirova::VellAccount
