/*
 * Collects media files and an album name, then runs Gallery::SaveNow on a worker with copies of
 * both.
 */
#include "engine/media/GallerySavePayload.h"

#include "engine/media/Gallery.h"
#include "engine/tasks/Awaiters.h"

namespace engine::media {

GallerySavePayload::GallerySavePayload(std::optional<std::string> albumName) : album_(std::move(albumName)) {}

void GallerySavePayload::AddMediaFile(std::filesystem::path file) {
    files_.push_back(std::move(file));
}

Task<GallerySaveResult> GallerySavePayload::Commit() const {
    // The job works on its own copies, so files added to the payload later do not reach it.
    auto files = files_;
    auto album = album_;
    auto job = [files, album] { return Gallery::SaveNow(files, album); };
    auto result = co_await RunOnWorker(job);
    co_return result;
}

}  // namespace engine::media
