#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/account/ICredentialManager.h"

namespace mirova {

// The external-account library's credential: the signed-in user's token record (JSON text),
// kept in the platform's credential store under the app's package id + "-vellcast-id".
// Main thread only.
class CredentialManager {
public:
    // The store, made on first use (the platform's). Other secrets of the app live in it too.
    static ICredentialManager& Instance();
    // Replaces the store (tests); nullptr goes back to the platform's on next use.
    static void SetInstance(std::unique_ptr<ICredentialManager> instance);

    static std::string Key();
    // Store failures reach the caller.
    static void Put(const std::string& value);
    // The stored credential; nullopt when there is none, and also when the store cannot be read
    // (logged as the warning "invalid token"). Callers count only a non-empty value as signed in.
    static std::optional<std::string> Get();
    static void Delete();
};

}  // namespace mirova
