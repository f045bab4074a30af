#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/GallerySavePayload.h"

namespace engine::media {

// The user's photo and video collection on the desktop: photos (.png, .jpg,
// .jpeg) go to the pictures folder, movies (.mp4, .m4v, .mov) to the videos
// folder, of the XDG user directories. A saved file keeps its name; when that
// is taken, " (2)", " (3)", ... is put before the extension, decided by the
// file system at the moment of the save (never replacing a file). Saved files
// are readable by the user only (0600); they appear whole or not at all.
class Gallery {
public:
    // A folder set here wins, then MIROVA_PICTURES_DIR / MIROVA_VIDEOS_DIR (absolute paths; for
    // headless runs and end-to-end tests), then the XDG user directories.
    static std::filesystem::path PicturesFolder();
    static std::filesystem::path VideosFolder();
    // For tests and for a user's choice; nullopt goes back to the environment and the user directories.
    static void SetPicturesFolder(std::optional<std::filesystem::path> folder);
    static void SetVideosFolder(std::optional<std::filesystem::path> folder);

    // Copies one file into the gallery and returns where it went. Throws
    // MediaError (unknown kind, a bad album name, a missing source, a write
    // failure). Any thread.
    static std::filesystem::path SaveFile(const std::filesystem::path& source,
                                          const std::optional<std::string>& album = std::nullopt);
    // Every file or none (see GallerySavePayload::Commit). Any thread.
    static GallerySaveResult SaveNow(const std::vector<std::filesystem::path>& files,
                                     const std::optional<std::string>& album = std::nullopt);

    // Why `name` cannot be an album (a single plain folder name), or empty.
    static std::string AlbumNameProblem(const std::string& name);
    static bool IsPhoto(const std::filesystem::path& file);
    static bool IsMovie(const std::filesystem::path& file);
};

}  // namespace engine::media
