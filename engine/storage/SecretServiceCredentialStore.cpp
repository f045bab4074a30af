#include "engine/storage/SecretServiceCredentialStore.h"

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

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
    std::string Text() const { return error && error->message ? error->message : "unknown error"; }
};

// True when there is a session bus to ask. Without one GLib may try to start a bus (through
// an X11 helper), which can hang or leave a daemon behind; we never want that.
bool HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

struct ConnectState {
    GDBusConnection* connection = nullptr;
    bool done = false;
};

// Connects to the session bus with a deadline: the synchronous call has none, and a bus that
// accepts the socket but never finishes the handshake would hang us.
GDBusConnection* ConnectWithTimeout(guint timeoutMs) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    ConnectState state;

    std::string address;
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) {
        address = a;
    } else {
        address = std::string("unix:path=") + std::getenv("XDG_RUNTIME_DIR") + "/bus";
    }
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* s = static_cast<ConnectState*>(data);
            s->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
            s->done = true;
        },
        &state);
    GSource* timer = g_timeout_source_new(timeoutMs);
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(data));
            return G_SOURCE_REMOVE;
        },
        cancellable, nullptr);
    g_source_attach(timer, context);
    while (!state.done) g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return state.connection;
}

SecretServiceCredentialStore::Availability Ask(guint timeoutMs) {
    using Availability = SecretServiceCredentialStore::Availability;
    GDBusConnection* connection = ConnectWithTimeout(timeoutMs);
    if (!connection) return Availability::BusUnreachable;
    // Ping starts the service if the bus can activate it, and fails at once if nothing provides it.
    ErrorHolder err;
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer",
        "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(timeoutMs), nullptr, &err.error);
    if (reply) g_variant_unref(reply);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return reply ? Availability::Available : Availability::NoSecretService;
}

}  // namespace

SecretServiceCredentialStore::Availability SecretServiceCredentialStore::Probe(
    std::chrono::milliseconds timeout) {
    if (!HasSessionBus()) return Availability::NoSessionBus;
    return Ask(static_cast<guint>(std::max<std::int64_t>(1, timeout.count())));
}

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Connect(
    std::chrono::milliseconds timeout) {
    if (Probe(timeout) != Availability::Available) return nullptr;
    return std::unique_ptr<SecretServiceCredentialStore>(new SecretServiceCredentialStore());
}

std::optional<std::string> SecretServiceCredentialStore::Get(std::string_view key) {
    const std::string k(key);
    ErrorHolder err;
    SecretValue* value =
        secret_password_lookup_binary_sync(Schema(), nullptr, &err.error, "key", k.c_str(), nullptr);
    if (err.error) throw CredentialStoreError("secret service: cannot read a credential: " + err.Text());
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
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
    if (err.error) throw CredentialStoreError("secret service: cannot delete a credential: " + err.Text());
    return removed != FALSE;
}

}  // namespace engine
