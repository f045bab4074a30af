#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirova {

// A store of secrets by key, kept encrypted by the platform.
class ICredentialManager {
public:
    virtual ~ICredentialManager() = default;
    // Throws when the secret cannot be stored.
    virtual void Put(std::string_view key, std::string_view value) = 0;
    // nullopt when there is nothing under the key; throws when the store cannot be read.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual void Delete(std::string_view key) = 0;
};

}  // namespace mirova
