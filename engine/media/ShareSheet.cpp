/*
 * Hands a file to the desktop's opener program. ShareImage writes the texture to a time-stamped
 * PNG and goes on through ShareFile, which fills the clipboard, spawns the opener and returns
 * without waiting for it. A detached thread collects the exit status and delivers it through the
 * result's future. The opener and share folder overrides are shared by all callers under one
 * mutex.
 */
#include "engine/media/ShareSheet.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/media/ImageFile.h"
#include "engine/platform/Clipboard.h"
#include "engine/storage/DataFolders.h"

extern char** environ;

namespace engine::media {
namespace {

std::mutex gMutex;
std::filesystem::path gOpener;
std::filesystem::path gShareFolder;

void RemoveOldShares(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // Only names with the prefix that ShareImage gives are touched, since SetShareFolder may
        // point at a folder holding other files.
        if (it->path().filename().string().rfind("share_", 0) != 0) continue;
        if (it->last_write_time(ec) < cutoff) std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace

void ShareSheet::SetOpener(std::filesystem::path opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

std::filesystem::path ShareSheet::Opener() {
    std::lock_guard lock(gMutex);
    if (!gOpener.empty()) return gOpener;
    // Read at each call; a variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MIROVA_SHARE_OPENER"); env && env[0] != '\0') return env;
    return "xdg-open";
}

void ShareSheet::SetShareFolder(std::filesystem::path folder) {
    std::lock_guard lock(gMutex);
    gShareFolder = std::move(folder);
}

std::filesystem::path ShareSheet::ShareFolder() {
    {
        std::lock_guard lock(gMutex);
        if (!gShareFolder.empty()) return gShareFolder;
    }
    // Reached with gMutex released, so the cache path is not looked up under the lock.
    return DataFolders::CachePath() / "share";
}

ShareSheet::ShareResult ShareSheet::ShareImage(std::string_view text, const Texture& image) {
    const auto folder = ShareFolder();
    const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path file = folder / fmt::format("share_{}.png", ticks);
    try {
        // When the directory check returns false only the cleaning is skipped; the write is still
        // tried.
        if (DataFolders::EnsurePrivateDirectory(folder)) RemoveOldShares(folder);
        ImageFile::Write(image, file);
    } catch (const std::exception& e) {
        ShareResult failed;
        failed.error = e.what();
        failed.file = file;
        Log::Warning("sharing the picture failed: {}", failed.error);
        return failed;
    }
    return ShareFile(text, file);
}

ShareSheet::ShareResult ShareSheet::ShareFile(std::string_view text, const std::filesystem::path& file) {
    ShareResult result;
    std::error_code ec;
    // A relative path is resolved against the current directory: clip.mp4 in /home/u becomes
    // /home/u/clip.mp4.
    result.file = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::is_regular_file(result.file, ec)) {
        result.error = "there is no file " + file.string() + " to share";
        Log::Warning("{}", result.error);
        return result;
    }
    if (!text.empty()) Clipboard::SetText(text);

    const std::string opener = Opener().string();
    // An absolute path starts with '/', so the opener cannot take it for an option.
    const std::string argument = result.file.string();
    // The array points into the two strings above, which must live until the spawn call returns,
    // and it has to end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the opener an empty standard input, so it cannot read from this program's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. On this path
    // exitStatus has no shared state, so callers check started before waiting on it.
    if (rc != 0) {
        result.error = "cannot start " + opener + ": " + std::strerror(rc);
        Log::Warning("sharing failed: {}", result.error);
        return result;
    }
    // Shared with the thread below, which may outlive this call; its copy keeps the promise alive
    // until the value is set.
    auto status = std::make_shared<std::promise<int>>();
    result.exitStatus = status->get_future().share();
    result.pid = pid;
    result.started = true;
    // The opener is reaped off the main thread; it usually hands the file on and ends at once.
    std::thread([pid, status] {
        int wstatus = 0;
        pid_t r;
        do {
            // A signal can interrupt the wait, so it is repeated; a child that is never waited for
            // would remain as a zombie.
            r = ::waitpid(pid, &wstatus, 0);
        } while (r < 0 && errno == EINTR);
        // An opener that exits with 3 gives 3; one killed by a signal gives -1.
        status->set_value(r == pid && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1);
    }).detach();
    return result;
}

}  // namespace engine::media
