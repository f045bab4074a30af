/*
 * Keeps each credential as one libsecret item, found by its key attribute under a fixed schema.
 * Connect hands out a store only after a ping through SessionBus is answered in time; the later
 * calls are libsecret's synchronous ones and pass no cancellable. Failures become
 * CredentialStoreError, while a missing key is an ordinary result.
 */
#include "engine/storage/SecretServiceCredentialStore.h"

#include "engine/storage/SessionBus.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

const SecretSchema* Schema() {
    // libsecret matches the schema name as well as the attributes, so changing either hides items
    // already stored. The null name ends the attribute list.
    static const SecretSchema schema = {
        "org.mirova.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Frees the GError when the scope ends, including when a throw unwinds it after Text() was copied
// into the message.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
    std::string Text() const { return error && error->message ? error->message : "unknown error"; }
};

SecretServiceCredentialStore::Availability Ask(unsigned timeoutMs) {
    using Availability = SecretServiceCredentialStore::Availability;
    // Ping starts the service if the bus can activate it, and fails at once if nothing provides it.
    switch (SessionBus::Ask("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer",
                            "Ping", nullptr, timeoutMs)) {
        case SessionBus::Answer::NoBus: return Availability::NoSessionBus;
        case SessionBus::Answer::Unreachable: return Availability::BusUnreachable;
        case SessionBus::Answer::NoAnswer: return Availability::NoSecretService;
        case SessionBus::Answer::Answered: return Availability::Available;
    }
    // Reached only for a value outside the enum.
    return Availability::NoSecretService;
}

}  // namespace

SecretServiceCredentialStore::Availability SecretServiceCredentialStore::Probe(
    std::chrono::milliseconds timeout) {
    // Values below 1 become 1; a negative count cast to unsigned would be a huge timeout.
    return Ask(static_cast<unsigned>(std::max<std::int64_t>(1, timeout.count())));
}

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Connect(
    std::chrono::milliseconds timeout) {
    if (Probe(timeout) != Availability::Available) return nullptr;
    // The constructor is private, which std::make_unique cannot call.
    return std::unique_ptr<SecretServiceCredentialStore>(new SecretServiceCredentialStore());
}

std::optional<std::string> SecretServiceCredentialStore::Get(std::string_view key) {
    const std::string k(key);
    ErrorHolder err;
    SecretValue* value =
        secret_password_lookup_binary_sync(Schema(), nullptr, &err.error, "key", k.c_str(), nullptr);
    // A null value means either failure or no such item, so the error is tested first.
    if (err.error) throw CredentialStoreError("secret service: cannot read a credential: " + err.Text());
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    // Built with the length, so secrets holding zero bytes come back whole.
    std::string out(data ? data : "", data ? length : 0);
    secret_value_unref(value);
    return out;
}

void SecretServiceCredentialStore::Set(std::string_view key, std::string_view secret) {
    const std::string k(key);
    const std::string label = "Mirova credential: " + k;
    SecretValue* value =
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream");
    ErrorHolder err;
    // An item with the same key in this collection is updated, not duplicated.
    const gboolean ok =
        secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                          &err.error, "key", k.c_str(), nullptr);
    secret_value_unref(value);
    if (!ok) throw CredentialStoreError("secret service: cannot store a credential: " + err.Text());
}

bool SecretServiceCredentialStore::Delete(std::string_view key) {
    const std::string k(key);
    ErrorHolder err;
    const gboolean removed =
        secret_password_clear_sync(Schema(), nullptr, &err.error, "key", k.c_str(), nullptr);
    // FALSE is returned for an error and for nothing removed; only err tells them apart.
    if (err.error) throw CredentialStoreError("secret service: cannot delete a credential: " + err.Text());
    return removed != FALSE;
}

}  // namespace engine
