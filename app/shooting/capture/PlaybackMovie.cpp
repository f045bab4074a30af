/*
 * Hands the kept movie's path to MediaPlayback and moves on when that call returns; with no movie
 * kept, the path is empty.
 */
#include "app/shooting/capture/PlaybackMovie.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MediaPlayback.h"

namespace mirova {

void PlaybackMovie::OnStateBegin() {
    const auto& movie = CameraDataProvider::Instance().moviePath;
    MediaPlayback(movie ? movie->GetRecordingPath() : std::string()).PlaybackMovie();
    TransitionNextState();
}

}  // namespace mirova
