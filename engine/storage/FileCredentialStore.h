#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "engine/storage/CredentialStore.h"

namespace engine {

// Credentials in one file, encrypted and authenticated with AES-256-GCM under a random key made
// on first use and kept in a separate key file. Both files are mode 0600 and replaced in one
// step on every write. A file that fails authentication (one flipped byte is enough) is an
// error on Get; the next Set or Delete logs it, moves the bad file aside
// ("<file>.unreadable-<UTC time>") and starts a fresh store. The layout is in
// docs/formats/credential-file.md.
class FileCredentialStore : public CredentialStore {
public:
    static constexpr const char* kStoreFileName = "credentials.bin";
    static constexpr const char* kKeyFileName = "credentials.key";

    // Uses folder/credentials.bin and folder/credentials.key; the folder is made 0700 if missing.
    explicit FileCredentialStore(const std::filesystem::path& folder);
    FileCredentialStore(std::filesystem::path storeFile, std::filesystem::path keyFile);

    std::optional<std::string> Get(std::string_view key) override;
    void Set(std::string_view key, std::string_view secret) override;
    bool Delete(std::string_view key) override;
    std::string_view BackendName() const override { return "file"; }

    const std::filesystem::path& StoreFile() const { return storeFile_; }
    const std::filesystem::path& KeyFile() const { return keyFile_; }

private:
    using Entries = std::map<std::string, std::string, std::less<>>;
    struct LoadError;

    Entries Load(bool createKey, std::string* key);
    Entries LoadForWrite(std::string* key);
    void Store(const Entries& entries, const std::string& key);

    std::filesystem::path storeFile_;
    std::filesystem::path keyFile_;
    std::mutex mutex_;
};

}  // namespace engine
