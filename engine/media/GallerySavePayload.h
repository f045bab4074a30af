#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine::media {

// The answer of a gallery commit: whether every file was saved, where each
// one went (in the payload's order), and why it failed.
struct GallerySaveResult {
    bool success = false;
    std::vector<std::filesystem::path> savedPaths;
    std::string error;
    explicit operator bool() const { return success; }
};

// One save to the gallery: media files and an optional album (a folder of
// that name inside the pictures or videos folder). Commit copies the files;
// the sources stay where they are.
class GallerySavePayload {
public:
    explicit GallerySavePayload(std::optional<std::string> albumName = std::nullopt);

    void AddMediaFile(std::filesystem::path file);
    const std::vector<std::filesystem::path>& MediaFiles() const { return files_; }
    const std::optional<std::string>& AlbumName() const { return album_; }

    // Saves on a worker; completes on the main loop. All or nothing: when one
    // file fails, those already saved by this commit are removed again.
    Task<GallerySaveResult> Commit() const;

private:
    std::optional<std::string> album_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace engine::media
