#pragma once

#include <sys/types.h>

#include <filesystem>
#include <future>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace engine::media {

// The desktop's stand-in for a phone's share sheet. A desktop has no share
// sheet, so sharing does what a desktop user would do by hand: the text (a
// hashtag, say) goes to the clipboard, ready to paste into a post, and the
// file is opened with the user's default application for its kind (through
// xdg-open), from where it can be sent on. The opener gets the file's
// absolute path as one argument of posix_spawn, never through a shell.
class ShareSheet {
public:
    struct ShareResult {
        bool started = false;
        std::string error;
        std::filesystem::path file;  // what was handed on
        pid_t pid = -1;
        // The opener's exit status (-1 if it did not exit normally), once it has ended.
        std::shared_future<int> exitStatus;
    };

    // Shares a photo: the texture is written as a PNG into the cache folder's
    // "share" folder first (older share files there are removed after an hour).
    static ShareResult ShareImage(std::string_view text, const Texture& image);
    // Shares an existing file (it must be a regular file).
    static ShareResult ShareFile(std::string_view text, const std::filesystem::path& file);

    // The program that opens files: a name looked up in PATH, or a path. Empty: the
    // MIROVA_SHARE_OPENER environment variable when set (headless runs), else xdg-open.
    static void SetOpener(std::filesystem::path opener);
    static std::filesystem::path Opener();
    // Where shared images are written (the cache folder's "share" unless set).
    static void SetShareFolder(std::filesystem::path folder);
    static std::filesystem::path ShareFolder();
};

}  // namespace engine::media
