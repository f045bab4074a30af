/*
 * Chooses where secrets are kept: the desktop secret service if it answers the probe, otherwise an
 * encrypted file. The choice is made afresh on each call and logged, and the caller owns the store
 * it gets.
 */
#include "engine/storage/CredentialStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/SecretServiceCredentialStore.h"

namespace engine {

std::unique_ptr<CredentialStore> CredentialStore::OpenDefault(const std::filesystem::path& folder,
                                                              std::chrono::milliseconds probeTimeout) {
    if (auto service = SecretServiceCredentialStore::Connect(probeTimeout)) {
        Log::Info("credentials: using the desktop secret service");
        return service;
    }
    Log::Info("credentials: no secret service answered; using the encrypted file in {}", folder.string());
    return std::make_unique<FileCredentialStore>(folder);
}

// Uses the probe timeout declared as the default argument, 1000 ms.
std::unique_ptr<CredentialStore> CredentialStore::OpenDefault() {
    return OpenDefault(DataFolders::PersistentDataPath());
}

}  // namespace engine
