/*
 * Saves a recorded file to the gallery through a coroutine that reports failures as false,
 * including standard exceptions.
 */
#include "app/shooting/capture/MediaSaveToCamerarole.h"

#include <exception>

#include "app/shooting/capture/MediaPath.h"
#include "engine/core/Log.h"
#include "engine/media/GallerySavePayload.h"

namespace mirova {

namespace {
// The path is taken by value so that the coroutine owns its copy while it waits for the commit.
engine::Task<bool> SaveFile(std::string path) {
    if (path.empty()) {
        engine::Log::Error("gallery: there is no recorded file to save");
        co_return false;
    }
    try {
        engine::media::GallerySavePayload payload;
        payload.AddMediaFile(path);
        const engine::media::GallerySaveResult result = co_await payload.Commit();
        if (!result.success) engine::Log::Error("gallery: {} was not saved: {}", path, result.error);
        co_return result.success;
    } catch (const std::exception& e) {
        engine::Log::Error("gallery: {} was not saved: {}", path, e.what());
        co_return false;
    }
}
}  // namespace

// Not a coroutine itself: the path is read before the task is returned, so the task does not use
// this object afterwards.
engine::Task<bool> MediaSaveToCamerarole::Invoke() {
    return SaveFile(mediaPath ? mediaPath->GetRecordingPath() : std::string());
}

}  // namespace mirova
