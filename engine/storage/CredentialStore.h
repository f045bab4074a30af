#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A credential store could not do what was asked: it cannot be reached, its file failed
// authentication (tampered or damaged), or writing failed. The text says which.
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Secrets (tokens, passwords) by string key. Never kept in clear text on disk.
// Two backends: the desktop secret service (SecretServiceCredentialStore) and an encrypted file
// readable only by the user (FileCredentialStore). OpenDefault picks one.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret, or nullopt when there is none under the key. Throws CredentialStoreError when
    // the store cannot be read: a damaged store is an error, never an empty or garbled answer.
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // Throws CredentialStoreError when the secret could not be stored.
    virtual void Set(std::string_view key, std::string_view secret) = 0;
    // True when there was a secret under the key. Throws CredentialStoreError on failure.
    virtual bool Delete(std::string_view key) = 0;
    // "secret-service" or "file", for logs.
    virtual std::string_view BackendName() const = 0;

    // The secret service when one answers within probeTimeout (a missing or silent session bus
    // costs at most that), otherwise the encrypted file in `folder`.
    static std::unique_ptr<CredentialStore> OpenDefault(
        const std::filesystem::path& folder,
        std::chrono::milliseconds probeTimeout = std::chrono::milliseconds(1000));
    // The same in DataFolders::PersistentDataPath().
    static std::unique_ptr<CredentialStore> OpenDefault();
};

}  // namespace engine
