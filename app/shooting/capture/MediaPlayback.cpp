#include "app/shooting/capture/MediaPlayback.h"

#include "engine/core/Log.h"
#include "engine/media/FullScreenMoviePlayer.h"

namespace mirova {

bool MediaPlayback::PlaybackMovie() {
    std::string error;
    if (recordingPath.empty() ||
        !engine::media::FullScreenMoviePlayer::Play("file://" + recordingPath, &error)) {
        engine::Log::Warning("movie: cannot play {}: {}", recordingPath, error.empty() ? "no movie" : error);
        return false;
    }
    return true;
}

}  // namespace mirova
