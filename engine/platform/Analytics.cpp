/*
 * Appends analytics events as JSON lines to a private file. All state sits in one process-wide
 * object behind one mutex, which every public method takes before touching it. Initialize opens
 * the file and begins a session, StartDataCollection switches recording on, and RecordEvent writes
 * only when both have happened. Shutdown returns everything to its starting values.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"

namespace engine {

namespace {

// The mutex guards all the other fields. An fd of -1 means no log is open, and that is also what
// IsInitialized reports.
struct State {
    std::mutex mutex;
    int fd = -1;
    std::string environment;
    std::filesystem::path file;
    std::string session;
    std::uint64_t sequence = 0;
    bool collecting = false;
};
State& TheState() {
    // Built on first use, which the language makes safe when several threads arrive together.
    static State s;
    return s;
}

// Compares explicit ASCII ranges, so the locale has no influence. With allowDash, "pre-release"
// passes as an environment; as an event name it is refused.
bool ValidName(std::string_view s, bool allowDash) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               (allowDash && c == '-');
    });
}

std::string NewSessionId() {
    std::random_device rd;
    std::string id;
    // Four 32-bit values, each padded to eight digits, always give 32 hex characters.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", rd());
    return id;
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    // The formatted time has whole seconds only, so the milliseconds are taken apart: a count
    // ending in 6789 leaves 789 and prints as ".789Z".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       static_cast<int>(ms));
}

// The caller must hold the mutex. Setting -1 prevents a second close, which could hit an unrelated
// file that has since been given the same number.
void CloseLocked(State& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

}  // namespace

bool Analytics::Initialize(std::string_view environmentName,
                           std::optional<std::filesystem::path> dataFolder) {
    if (!ValidName(environmentName, true)) {
        Log::Error("analytics: \"{}\" is not an environment name", environmentName);
        return false;
    }
    std::filesystem::path folder =
        (dataFolder ? *dataFolder : DataFolders::PersistentDataPath()) / "analytics";
    if (!DataFolders::EnsurePrivateDirectory(folder)) return false;
    std::filesystem::path file = folder / "events.jsonl";
    // O_APPEND keeps lines from earlier runs, O_NOFOLLOW refuses a symbolic link in place of the
    // file, and O_CLOEXEC keeps the descriptor out of programs started later. The mode here
    // applies only when the file is created.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::Error("analytics: cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);  // a file left by someone else's umask is narrowed to the user
    State& s = TheState();
    // Shared state is touched only once the new file is open, so a failed call leaves an earlier
    // log in use. On a switch the session and sequence start afresh, but the collecting flag is
    // left as it was.
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.fd = fd;
    s.environment = std::string(environmentName);
    s.file = file;
    s.session = NewSessionId();
    s.sequence = 0;
    Log::Info("analytics: environment {}", s.environment);
    return true;
}

bool Analytics::IsInitialized() {
    std::lock_guard lock(TheState().mutex);
    return TheState().fd >= 0;
}

std::string Analytics::EnvironmentName() {
    std::lock_guard lock(TheState().mutex);
    return TheState().environment;
}

std::filesystem::path Analytics::LogFile() {
    std::lock_guard lock(TheState().mutex);
    return TheState().file;
}

void Analytics::StartDataCollection() {
    std::lock_guard lock(TheState().mutex);
    // Allowed before Initialize; the flag is kept and takes effect once a log is open.
    TheState().collecting = true;
}

void Analytics::StopDataCollection() {
    std::lock_guard lock(TheState().mutex);
    TheState().collecting = false;
}

bool Analytics::IsCollecting() {
    std::lock_guard lock(TheState().mutex);
    return TheState().collecting;
}

bool Analytics::RecordEvent(std::string_view name, const nlohmann::json& parameters) {
    if (!ValidName(name, false)) {
        Log::Error("analytics: \"{}\" is not an event name", name);
        return false;
    }
    if (!parameters.is_null() && !parameters.is_object()) {
        Log::Error("analytics: the parameters of {} are not an object", name);
        return false;
    }
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    // Returns false without logging, because being switched off is a normal state and not an
    // error.
    if (s.fd < 0 || !s.collecting) return false;
    nlohmann::json line = {
        {"time", UtcNow()},
        {"environment", s.environment},
        {"session", s.session},
        {"sequence", s.sequence},
        {"event", std::string(name)},
        {"parameters", parameters.is_null() ? nlohmann::json::object() : parameters},
    };
    // Invalid UTF-8 in a parameter is replaced rather than failing the event.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The size includes the newline, so a line of exactly MaxLineBytes is still accepted.
    if (text.size() > MaxLineBytes) {
        Log::Error("analytics: event {} is larger than {} bytes, not recorded", name, MaxLineBytes);
        return false;
    }
    // One write per line on an O_APPEND file, so lines never interleave.
    std::size_t done = 0;
    // write may take only part of the text or be interrupted by a signal; the loop goes on from
    // the first unwritten byte. The mutex is held throughout, so threads here cannot mix their
    // lines.
    while (done < text.size()) {
        ssize_t n = ::write(s.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("analytics: cannot write {}: {}", s.file.string(), std::strerror(errno));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Counted only after the whole line is written, so a refused or failed event uses up no
    // number.
    ++s.sequence;
    return true;
}

void Analytics::Shutdown() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.environment.clear();
    s.file.clear();
    s.session.clear();
    s.sequence = 0;
    // Unlike a second Initialize, this also ends collection, so StartDataCollection is needed
    // again afterwards.
    s.collecting = false;
}

}  // namespace engine
