#include "app/shooting/capture/MovieDelete.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace mirova {

bool MovieDelete::Invoke() {
    if (recordingMoviePath.empty()) return false;
    std::error_code ec;
    const std::filesystem::path file(recordingMoviePath);
    // Only a regular file: a path that names a folder is not ours to remove.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const bool removed = std::filesystem::remove(file, ec);
    if (ec) engine::Log::Warning("movie: cannot delete {}: {}", recordingMoviePath, ec.message());
    return removed;
}

}  // namespace mirova
