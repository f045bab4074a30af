/*
 * Hands a web address to an external opener program and reports how that program ends. Open runs
 * Check first, starts the opener as a child process and returns at once; a detached thread then
 * waits for the child and delivers its exit status through the shared future in the result. The
 * opener setting is process-wide and guarded by a mutex.
 */
#include "engine/platform/ExternalBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

// POSIX leaves this declaration to the program. It is passed on so that the opener inherits the
// environment, such as PATH and the display settings.
extern char** environ;

namespace engine {

namespace {
std::mutex& OpenerMutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& OpenerStorage() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

void ExternalBrowser::SetOpener(std::filesystem::path opener) {
    std::lock_guard lock(OpenerMutex());
    OpenerStorage() = std::move(opener);
}

std::filesystem::path ExternalBrowser::Opener() {
    std::lock_guard lock(OpenerMutex());
    // The path is copied while the lock is held, so a concurrent SetOpener cannot change it under
    // the caller.
    return OpenerStorage().empty() ? std::filesystem::path("xdg-open") : OpenerStorage();
}

// The parser's own message is returned for a malformed or overlong address; scheme and host are
// looked at only once parsing succeeded.
std::optional<std::string> ExternalBrowser::Check(std::string_view url) {
    std::string error;
    auto parsed = Url::Parse(url, MaxUrlLength, &error);
    if (!parsed) return error;
    if (parsed->Scheme() != "http" && parsed->Scheme() != "https")
        return "only http and https addresses are opened, not " + parsed->Scheme();
    if (!parsed->HasAuthority() || parsed->Host().empty()) return "the address has no host";
    return std::nullopt;
}

// When `started` is false, exitStatus has no shared state and must not be waited on; the reason is
// in `error`.
ExternalBrowser::OpenResult ExternalBrowser::Open(std::string_view url) {
    OpenResult result;
    if (auto why = Check(url)) {
        result.error = *why;
        Log::Error("browser: address refused: {}", *why);
        return result;
    }
    const std::string opener = Opener().string();
    // A string_view need not end in a null character, which argv entries must, hence the copy. The
    // const_casts only satisfy the signature; the strings are not modified.
    const std::string address(url);
    std::vector<char*> argv = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()),
                               nullptr};
    pid_t pid = -1;
    // A bare name is looked up in PATH (posix_spawnp); a path is run as it is.
    int rc = opener.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ)
                 : ::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number instead of setting errno, so rc goes to strerror.
    if (rc != 0) {
        result.error = "cannot start " + opener + ": " + std::strerror(rc);
        Log::Error("browser: {}", result.error);
        return result;
    }
    result.started = true;
    result.pid = pid;
    // The opener may run as long as the browser does; reap it off the main thread.
    auto promise = std::make_shared<std::promise<int>>();
    result.exitStatus = promise->get_future().share();
    // Everything is captured by value because Open returns long before the child may end.
    std::thread([pid, promise, opener] {
        int status = 0;
        pid_t r;
        // A signal can interrupt the wait, which is then repeated; giving up would leave the child
        // unreaped.
        do {
            r = ::waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        // A child killed by a signal and a failed wait both give -1.
        int code = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code != 0) Log::Warning("browser: {} ended with status {}", opener, code);
        promise->set_value(code);
    }).detach();
    return result;
}

}  // namespace engine
