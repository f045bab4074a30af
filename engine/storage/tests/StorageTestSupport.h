#pragma once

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

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "mirova-storage-test-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Collects what is logged while it lives; the console stays quiet.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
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

// Sets or clears an environment variable for the scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& v) {
        if (v) {
            setenv(name_.c_str(), v->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> old_;
};

// A permissive umask for the scope, to show modes do not depend on it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }

private:
    mode_t old_;
};

inline mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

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
        if (name != prefix && name.rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    return out;
}

}  // namespace engine::testsupport
