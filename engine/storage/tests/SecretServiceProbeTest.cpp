/*
 * Drives the probe for a desktop secret service through the ways it can come up empty: no bus
 * address, an address with no socket, a socket that never answers, and a live bus without the
 * service. Each test points DBUS_SESSION_BUS_ADDRESS at its own setup and checks which
 * Availability comes back. Two also check that Connect gives null, and the first that
 * CredentialStore then settles on the file backend.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/SecretServiceCredentialStore.h"
#include "engine/storage/tests/StorageTestSupport.h"

extern char** environ;

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace testsupport;
using namespace std::chrono_literals;
using Availability = SecretServiceCredentialStore::Availability;

// These tests run without a secret service; they show the choice falls to the file, and that
// asking never hangs. The secret-service backend itself needs a desktop session to test.
class SecretServiceProbeTest : public ::testing::Test {
protected:
    TempDir tmp_;
    // D-Bus clients may fall back to a "bus" socket in this folder when the address variable is
    // unset, so it is pointed away from the user's real session. It uses tmp_, which must stay
    // declared first.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", tmp_.Path().string()};
};

TEST_F(SecretServiceProbeTest, NoSessionBusMeansTheFileStore) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_EQ(SecretServiceCredentialStore::Probe(5000ms), Availability::NoSessionBus);
    EXPECT_EQ(SecretServiceCredentialStore::Connect(5000ms), nullptr);
    LogCapture quiet;
    auto store = CredentialStore::OpenDefault(tmp_ / "data", 5000ms);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->BackendName(), "file");
    store->Set("k", "v");
    EXPECT_EQ(store->Get("k"), "v");
}

TEST_F(SecretServiceProbeTest, BusAddressWithNobodyThere) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (tmp_ / "no-such-socket").string());
    EXPECT_EQ(SecretServiceCredentialStore::Probe(5000ms), Availability::BusUnreachable);
}

TEST_F(SecretServiceProbeTest, SilentBusCostsNoMoreThanTheTimeout) {
    // Accepts the connection and never says a word.
    const fs::path path = tmp_ / "silent";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path is a small fixed array, so the temporary folder's path has to be short enough to
    // fit with its terminator.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // No accept is needed: the kernel completes connections into the backlog, and the client then
    // waits for a reply that never comes.
    ASSERT_EQ(listen(listener, 4), 0);

    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path.string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SecretServiceCredentialStore::Probe(200ms), Availability::BusUnreachable);
    // The bound is far above the 200 ms timeout to allow for a slow machine, yet still catches a
    // probe that ignores it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    close(listener);
}

TEST_F(SecretServiceProbeTest, SessionBusWithoutASecretService) {
    const char* daemon = "/usr/bin/dbus-daemon";
    if (access(daemon, X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
    const fs::path socket = tmp_ / "bus";
    const std::string address = "--address=unix:path=" + socket.string();
    // --nofork keeps the daemon in the spawned process, so `pid` is the one to signal later. The
    // list must end in a null pointer.
    const char* argv[] = {daemon, "--session", "--nofork", "--nopidfile", address.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, daemon, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The socket's appearance is the sign of readiness. The loop may also end at the deadline, so
    // the file is checked again below.
    while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);

    if (fs::exists(socket)) {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket.string());
        EXPECT_EQ(SecretServiceCredentialStore::Probe(2000ms), Availability::NoSecretService);
        EXPECT_EQ(SecretServiceCredentialStore::Connect(2000ms), nullptr);
    } else {
        // Records the failure without returning, so the daemon is still stopped and reaped below.
        ADD_FAILURE() << "dbus-daemon did not start";
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace engine
