/*
 * Uses a file lock to decide which start of the app is the running one, and carries links to it
 * over a Unix socket. Start tries Claim first and, when the lock is taken, uses Send to hand over
 * the launch link. In the claiming process a thread loops in Impl::Run and gives each client to
 * Serve, which reads one line, checks it, answers and posts the link to the main thread. The
 * destructor wakes that thread through a pipe and joins it before the socket path is removed and
 * the descriptors close.
 */
#include "engine/platform/DeepLinkListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/DeepLinks.h"
#include "engine/storage/DataFolders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Covers a client's whole message, not each read: every poll gets only the time left, so sending a
// byte now and then does not extend it.
constexpr auto kClientDeadline = std::chrono::milliseconds(2000);

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The folder must be ours alone: made 0700 if missing, refused if anyone else may enter it.
bool EnsurePrivateFolder(const fs::path& dir, std::string* error) {
    // Only the last folder is created; its parent must exist. An existing entry is no error yet,
    // as the checks below decide whether it will do.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = ErrnoText(("cannot create " + dir.string()).c_str());
        return false;
    }
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link fails the S_ISDIR test even if it points
    // to a private folder. In the mode test, 0750 & 077 leaves 050 and is refused, while 0700
    // leaves 0.
    if (::lstat(dir.c_str(), &st) != 0) {
        *error = ErrnoText(("cannot look at " + dir.string()).c_str());
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        *error = dir.string() + " is not a private folder of this user";
        return false;
    }
    return true;
}

bool FillAddress(const fs::path& path, sockaddr_un& addr, std::string* error) {
    addr = {};
    addr.sun_family = AF_UNIX;
    const std::string& s = path.native();
    // The path must fit with its closing NUL, which the memcpy below copies too. On Linux sun_path
    // has 108 bytes, so 107 characters are the most. A longer path is refused, since a shortened
    // one would name a different file.
    if (s.empty() || s.size() >= sizeof addr.sun_path) {
        if (error) *error = "the socket path " + s + " is too long";
        return false;
    }
    std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
    return true;
}

// Sole owner of a descriptor, with -1 for none. Moving empties the source, so a descriptor is
// closed once; declaring the moves also rules out copies.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& o) noexcept : fd_(o.Release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = o.Release();
        }
        return *this;
    }
    int Get() const { return fd_; }
    int Release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Never negative, because poll takes a negative timeout as "wait forever".
    return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

const char* ToString(DeepLinkListener::SendResult result) {
    switch (result) {
        case DeepLinkListener::SendResult::Delivered:
            return "delivered";
        case DeepLinkListener::SendResult::Refused:
            return "refused";
        case DeepLinkListener::SendResult::NoInstance:
            return "no running instance";
        case DeepLinkListener::SendResult::Failed:
            return "failed";
    }
    return "failed";
}

struct DeepLinkListener::Impl {
    // Declared first and so destroyed last: the listening socket is closed before the lock is
    // given up to a later start.
    Fd lock;
    Fd listen;
    Fd wakeRead;
    Fd wakeWrite;
    std::thread thread;
    // Written by the listener thread and read through LinksReceived, hence atomic.
    std::atomic<int> received{0};

    void Run() {
        while (true) {
            // The pipe's read end is watched beside the socket, here and in Serve, so a stop
            // request ends either wait at once.
            pollfd fds[2] = {{listen.Get(), POLLIN, 0}, {wakeRead.Get(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                Log::Error("deep link listener: {}", ErrnoText("poll"));
                return;
            }
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            // The client may be gone between poll and accept. As the listening socket does not
            // block, accept then fails and the loop goes back to waiting.
            Fd client(::accept4(listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!client) continue;
            if (!Serve(client.Get())) return;
        }
    }

    // One client at a time, each within a deadline, so a silent one cannot hold the socket.
    // Returns false when the listener is being stopped.
    bool Serve(int fd) {
        // The kernel supplies these credentials, so the check does not depend on anything the
        // client sends.
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
            Log::Warning("deep link listener: a connection from another user was ignored");
            return true;
        }
        // With a MaxLength of 100 the limit is 101: a message of 101 bytes is still read, one of
        // 102 is too long. Stopping there also bounds the memory a client can use.
        const std::size_t limit = DeepLinks::MaxLength() + 1;  // the link and its newline
        std::string message;
        auto deadline = std::chrono::steady_clock::now() + kClientDeadline;
        bool tooLong = false;
        while (true) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead.Get(), POLLIN, 0}};
            int ready = ::poll(fds, 2, MillisecondsLeft(deadline));
            if (ready < 0 && errno == EINTR) continue;
            // Checked before the timeout, so stopping wins and the half-read client is dropped.
            if (fds[1].revents) return false;
            if (ready <= 0) {
                Log::Warning("deep link listener: a client sent no complete link in time");
                return true;
            }
            char buf[1024];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // Zero means the client has shut down its sending side, the normal end of a message.
            // The newline test below tells a complete link from one that was cut off.
            if (n <= 0) break;
            message.append(buf, static_cast<std::size_t>(n));
            if (message.size() > limit) {
                tooLong = true;
                break;
            }
        }
        std::string url;
        std::optional<std::string> why;
        if (tooLong) {
            why = "longer than " + std::to_string(limit - 1) + " bytes";
        } else if (message.empty() || message.back() != '\n') {
            why = "not a complete line";
        } else {
            url = message.substr(0, message.size() - 1);
            why = DeepLinks::Check(url);
        }
        // "ok" means checked and about to be queued, not yet delivered, so the client need not
        // wait for the main thread. MSG_NOSIGNAL keeps a client that has already left from raising
        // SIGPIPE here.
        const char* reply = why ? "refused\n" : "ok\n";
        ::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
        if (why) {
            Log::Warning("deep link from another start refused: {}", *why);
            return true;
        }
        ++received;
        // The lambda takes its own copy of the link, as it runs after this call has returned.
        // Deliver checks the link again on the main thread.
        MainThread::Post([url] { DeepLinks::Deliver(url); });
        return true;
    }
};

fs::path DeepLinkListener::DefaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty or relative XDG_RUNTIME_DIR counts as not set; a relative one would give a
    // different socket for each working directory.
    fs::path base = runtime && *runtime && fs::path(runtime).is_absolute() ? fs::path(runtime)
                                                                           : DataFolders::TemporaryPath();
    return base / "mirova" / "deeplink.sock";
}

// The order matters: private folder, lock, removal of the old socket, bind, listen, and the thread
// last. On any early return `impl` is destroyed, which closes the lock file and frees the lock.
std::unique_ptr<DeepLinkListener> DeepLinkListener::Claim(const fs::path& socketPath, bool* otherInstance,
                                                          std::string* error) {
    std::string localError;
    if (!error) error = &localError;
    if (otherInstance) *otherInstance = false;
    sockaddr_un addr{};
    if (!FillAddress(socketPath, addr, error)) return nullptr;
    if (!EnsurePrivateFolder(socketPath.parent_path(), error)) return nullptr;

    auto impl = std::make_unique<Impl>();
    const fs::path lockPath = socketPath.string() + ".lock";
    // O_NOFOLLOW refuses a symbolic link in place of the lock file. O_CLOEXEC keeps a program
    // started by the app from inheriting the descriptor, which would hold the lock after the app
    // has ended.
    impl->lock = Fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!impl->lock) {
        *error = ErrnoText(("cannot open " + lockPath.string()).c_str());
        return nullptr;
    }
    // LOCK_NB reports a taken lock at once instead of waiting for the other instance to end. The
    // kernel frees the lock when its holder ends, even by a crash.
    if (::flock(impl->lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            if (otherInstance) *otherInstance = true;
            *error = "another instance is running";
        } else {
            *error = ErrnoText("cannot lock the instance lock");
        }
        return nullptr;
    }
    // We hold the lock: whatever socket is there was left by an instance that has ended.
    struct stat st {};
    // bind fails if the path exists, so an old socket has to go first. Anything other than a
    // socket is left alone and reported.
    if (::lstat(socketPath.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            *error = socketPath.string() + " exists and is not a socket";
            return nullptr;
        }
        ::unlink(socketPath.c_str());
    }
    impl->listen = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!impl->listen) {
        *error = ErrnoText("socket");
        return nullptr;
    }
    if (::bind(impl->listen.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        *error = ErrnoText(("cannot bind " + socketPath.string()).c_str());
        return nullptr;
    }
    // The folder is already private; the socket's own mode says the same.
    ::chmod(socketPath.c_str(), 0600);
    if (::listen(impl->listen.Get(), 8) != 0) {
        *error = ErrnoText("listen");
        ::unlink(socketPath.c_str());
        return nullptr;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = ErrnoText("pipe");
        ::unlink(socketPath.c_str());
        return nullptr;
    }
    impl->wakeRead = Fd(pipeFds[0]);
    impl->wakeWrite = Fd(pipeFds[1]);
    Impl* raw = impl.get();
    // Started last because Run reads the descriptors without a lock. The raw pointer stays good
    // when `impl` is moved, since only ownership changes hands, and the destructor joins the
    // thread before Impl is freed.
    impl->thread = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<DeepLinkListener>(new DeepLinkListener(std::move(impl), socketPath));
}

DeepLinkListener::DeepLinkListener(std::unique_ptr<Impl> impl, fs::path path)
    : impl_(std::move(impl)), socketPath_(std::move(path)) {}

DeepLinkListener::~DeepLinkListener() {
    // The byte is never read, so the pipe stays readable and stops the thread whether it waits in
    // Run or in Serve. It must be written before the join, which would otherwise wait forever.
    char byte = 1;
    while (::write(impl_->wakeWrite.Get(), &byte, 1) < 0 && errno == EINTR) {
    }
    impl_->thread.join();
    // Still ours while we hold the lock; the lock file stays (removing it would let two
    // starts lock two different files).
    ::unlink(socketPath_.c_str());
}

int DeepLinkListener::LinksReceived() const {
    return impl_->received.load();
}

DeepLinkListener::SendResult DeepLinkListener::Send(const fs::path& socketPath, std::string_view url,
                                                    std::chrono::milliseconds timeout) {
    // A newline marks the end of the message, so a link cannot contain one. Both cases are refused
    // without connecting.
    if (url.find('\n') != std::string_view::npos || url.find('\0') != std::string_view::npos)
        return SendResult::Refused;
    sockaddr_un addr{};
    if (!FillAddress(socketPath, addr, nullptr)) return SendResult::Failed;
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return SendResult::Failed;
    timeval tv{};
    // Splits the timeout into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. It
    // bounds each socket call, not the whole exchange, and zero would mean no limit.
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // ENOENT means there is no socket file; ECONNREFUSED means there is one but nobody listens
        // on it, as after a crash or between bind and listen.
        return errno == ENOENT || errno == ECONNREFUSED ? SendResult::NoInstance : SendResult::Failed;
    }
    std::string message(url);
    message += '\n';
    std::size_t sent = 0;
    while (sent < message.size()) {
        ssize_t n = ::send(fd.Get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The listener stops reading a message that is too long and answers at once.
            if (errno == EPIPE || errno == ECONNRESET) break;
            return SendResult::Failed;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd.Get(), SHUT_WR);
    // The shutdown above is what ends the listener's read loop; without it the listener would wait
    // until its deadline.
    std::string reply;
    char buf[64];
    // The reply may arrive in pieces, so reading goes on until the listener closes the connection
    // or 64 bytes are in. The exact comparison below turns a cut-off reply into Failed.
    while (reply.size() < 64) {
        ssize_t n = ::recv(fd.Get(), buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    if (reply == "ok\n") return SendResult::Delivered;
    if (reply == "refused\n") return SendResult::Refused;
    return SendResult::Failed;
}

DeepLinkListener::StartResult DeepLinkListener::Start(const fs::path& socketPath,
                                                      const std::optional<std::string>& launchUrl) {
    StartResult result;
    bool other = false;
    result.listener = Claim(socketPath, &other, &result.error);
    if (result.listener) return result;
    // Neither `listener` nor `handedOff` is set here: the app can go on running, only without
    // receiving links.
    if (!other) {
        Log::Warning("deep links from later starts will not reach this one: {}", result.error);
        return result;
    }
    result.error.clear();
    result.handedOff = true;
    if (!launchUrl) return result;
    // The running instance may hold the lock a moment before its socket listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    SendResult sent = Send(socketPath, *launchUrl);
    // Only NoInstance is tried again, every 20 ms for about a second. Any other result is final,
    // and resending after Delivered would open the link twice.
    while (sent == SendResult::NoInstance && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sent = Send(socketPath, *launchUrl);
    }
    result.sent = sent;
    return result;
}

}  // namespace engine
