/*
 * Creates, replaces, reads and sets aside files through POSIX calls. A replacement goes from a
 * temporary file through WriteAll and fsync to a rename, and SyncDirectory then flushes the folder
 * entry. Setting aside uses a rename that refuses an existing target. Write failures come back as
 * false with a text, read failures as exceptions.
 */
#include "engine/storage/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// write may take fewer bytes than asked, so the loop drops what was written and goes on; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a rename durable: the folder's entry must reach the disk too.
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which means the current folder. Failure is
    // ignored because the rename has already happened.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

bool PrivateFile::Create(const fs::path& file, std::string* error) {
    // O_NOFOLLOW makes a symbolic link at this name an error, and without O_TRUNC existing
    // contents survive.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetError(error, fmt::format("cannot create {}: {}", file.string(), std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

bool PrivateFile::WriteAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    const fs::path dir = file.parent_path();
    // Same folder as the target, since rename cannot cross file systems. mkstemp replaces the X's
    // in place, so temp later names the real file.
    std::string temp = (dir / fmt::format(".{}.tmp-XXXXXX", file.filename().string())).string();
    int fd = ::mkstemp(temp.data());  // mkstemp creates the file 0600
    if (fd < 0) {
        SetError(error, fmt::format("cannot create a temporary file next to {}: {}", file.string(),
                                    std::strerror(errno)));
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name with
    // incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close and unlink may change errno.
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetError(error, fmt::format("cannot write {}: {}", file.string(), std::strerror(savedErrno)));
        return false;
    }
    SyncDirectory(dir);
    return true;
}

std::optional<std::string> PrivateFile::Read(const fs::path& file, std::size_t maxBytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error(fmt::format("cannot open {}: {}", file.string(), std::strerror(errno)));
    }
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            throw std::runtime_error(fmt::format("cannot read {}: {}", file.string(), std::strerror(e)));
        }
        if (n == 0) break;
        // Checked before appending, so out never exceeds the limit; a file of exactly maxBytes
        // passes.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            throw std::runtime_error(fmt::format("{} is larger than {} bytes", file.string(), maxBytes));
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<fs::path> PrivateFile::MoveAside(const fs::path& file, std::string_view suffix) {
    // The time is taken once, so retries differ only in the number: base, base-1, base-2, up to
    // base-999.
    const std::string base = fmt::format("{}.{}-{}", file.string(), suffix, UtcStamp());
    for (int n = 0; n < 1000; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        // Never overwrite an earlier set-aside file: it may be the only copy of something.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            SyncDirectory(file.parent_path());
            return target;
        }
        if (errno == EINVAL) {  // a file system without RENAME_NOREPLACE
            struct stat st {};
            // lstat also finds a dangling symbolic link, so that name counts as taken and the next
            // number is tried.
            if (::lstat(target.c_str(), &st) == 0) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) {
                SyncDirectory(file.parent_path());
                return target;
            }
            return std::nullopt;
        }
        // Only a taken name is worth another try; a missing source, for example, ends here at
        // once.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine
