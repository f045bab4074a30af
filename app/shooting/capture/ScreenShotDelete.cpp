#include "app/shooting/capture/ScreenShotDelete.h"

#include <filesystem>
#include <system_error>

namespace mirova {

void ScreenShotDelete::DeleteScreenShot() {
    if (recordingPhotoPath.empty()) return;
    const std::filesystem::path file(recordingPhotoPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    std::filesystem::remove(file, ec);
    // The frame recorder made a folder for the one frame; an empty one is left over otherwise.
    const auto folder = file.parent_path();
    if (folder.filename().string().rfind("recording_", 0) == 0 && std::filesystem::is_empty(folder, ec))
        std::filesystem::remove(folder, ec);
}

}  // namespace mirova
