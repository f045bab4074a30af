/*
 * Asks a peer on the session bus one question with a bounded wait. Ask finds the address, connects
 * through Open on a private main context, makes one call and closes the connection. Connecting is
 * asynchronous with a timer that cancels it, while the call uses GLib's own timeout.
 */
#include "engine/storage/SessionBus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

struct Pending {
    GDBusConnection* connection = nullptr;
    bool done = false;
};

GDBusConnection* Open(const std::string& address, guint timeoutMs) {
    // With its own context as the thread default, the callback and timer run only in the loop
    // below and the caller's sources are not dispatched.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancel = g_cancellable_new();
    Pending pending;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancel,
        [](GObject*, GAsyncResult* res, gpointer data) {
            auto* p = static_cast<Pending*>(data);
            // Null after an error or a cancel; done is set either way so the loop ends.
            p->connection = g_dbus_connection_new_for_address_finish(res, nullptr);
            p->done = true;
        },
        &pending);
    GSource* timer = g_timeout_source_new(timeoutMs);
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
            // The timer only cancels. The loop still waits for the callback, which writes to
            // pending on this stack frame.
            g_cancellable_cancel(static_cast<GCancellable*>(data));
            return G_SOURCE_REMOVE;
        },
        cancel, nullptr);
    g_source_attach(timer, context);
    while (!pending.done) g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancel);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return pending.connection;
}

}  // namespace

std::string SessionBus::Address() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    // Without an address GLib may try to start a bus through an X11 helper, which can hang or
    // leave a daemon behind; only the runtime folder's socket is used.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    std::error_code ec;
    auto bus = std::filesystem::path(runtime) / "bus";
    // The error_code form makes a missing path count as no socket instead of throwing.
    if (!std::filesystem::is_socket(bus, ec)) return {};
    return "unix:path=" + bus.string();
}

SessionBus::Answer SessionBus::Ask(const char* name, const char* path, const char* interface, const char* method,
                                   const char* replySignature, unsigned timeoutMs) {
    std::string address = Address();
    if (address.empty()) return Answer::NoBus;
    // Used twice, so 500 can mean about 1000 ms in all.
    guint timeout = timeoutMs == 0 ? 1 : timeoutMs;
    GDBusConnection* bus = Open(address, timeout);
    if (!bus) return Answer::Unreachable;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, name, path, interface, method, nullptr,
        replySignature ? G_VARIANT_TYPE(replySignature) : nullptr, G_DBUS_CALL_FLAGS_NONE,
        static_cast<gint>(timeout), nullptr, &error);
    if (error) g_error_free(error);
    // An error reply, a timeout and a reply of the wrong type all leave reply null.
    bool answered = reply != nullptr;
    if (reply) g_variant_unref(reply);
    // This connection is private to the call, not GLib's shared one, so closing it disturbs nobody
    // else.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return answered ? Answer::Answered : Answer::NoAnswer;
}

}  // namespace engine
