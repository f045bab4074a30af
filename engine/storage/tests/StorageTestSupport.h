/*
 * Helpers for the storage tests: scoped changes to logging and the umask, and direct looks at
 * files that bypass the stores. LogCapture and ScopedUmask change state of the whole process in
 * the constructor and undo it in the destructor, so they belong in a local declared before the
 * code under test.
 */
#pragma once

#include "engine/testing/ScopedEnv.h"
#include "engine/testing/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testsupport {

using engine::testing::TempDir;

// Collects what is logged while it lives; the console stays quiet.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
        // The sink keeps `this`. The mutex member makes the class non-copyable, so the pointer
        // holds until the destructor removes the sink.
        id_ = Log::AddSink([this](const LogEntry& e) {
            std::lock_guard lock(mutex_);
            entries_.push_back(e);
        });
    }
    ~LogCapture() {
        Log::RemoveSink(id_);
        Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> Errors() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& e : entries_)
            if (e.level == LogLevel::Error) out.push_back(e.message);
        return out;
    }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

using engine::testing::ScopedEnv;

// A permissive umask for the scope, to show modes do not depend on it.
class ScopedUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back.
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }

private:
    mode_t old_;
};

// Uses lstat, so a symlink reports its own mode and not its target's. The mask drops the file type
// bits: 0100600 becomes 0600. A missing file gives 0.
inline mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in `dir` whose name starts with `prefix`, other than `prefix` itself.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // starts-with test.
        if (name != prefix && name.rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    return out;
}

}  // namespace engine::testsupport
