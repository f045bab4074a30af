#pragma once

#include <chrono>
#include <memory>

#include "engine/storage/CredentialStore.h"

namespace engine {

// Credentials in the desktop's secret service (the freedesktop Secret Service over D-Bus,
// through libsecret), in its default collection, one item per key.
class SecretServiceCredentialStore : public CredentialStore {
public:
    enum class Availability {
        NoSessionBus,     // nothing to ask (no address, no bus socket); answered at once
        BusUnreachable,   // the bus did not let us in within the timeout
        NoSecretService,  // the bus answered, but nobody provides secrets on it
        Available,
    };
    // Asks the session bus whether a secret service answers, waiting at most about `timeout`
    // for each of connecting and asking. It never starts a session bus.
    static Availability Probe(std::chrono::milliseconds timeout);

    // A store when Probe says Available, else nullptr.
    static std::unique_ptr<SecretServiceCredentialStore> Connect(std::chrono::milliseconds timeout);

    std::optional<std::string> Get(std::string_view key) override;
    void Set(std::string_view key, std::string_view secret) override;
    bool Delete(std::string_view key) override;
    std::string_view BackendName() const override { return "secret-service"; }

private:
    SecretServiceCredentialStore() = default;
};

}  // namespace engine
