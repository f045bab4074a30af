/*
 * One-shot state that passes the kept movie's path and the displayed character to the share step,
 * then leaves in the same call. Without a kept movie the path is empty.
 */
#include "app/shooting/capture/ShareMovie.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MediaShare.h"

namespace mirova {

void ShareMovie::OnStateBegin() {
    const auto& movie = CameraDataProvider::Instance().moviePath;
    MediaShare(movie ? movie->GetRecordingPath() : std::string(), CaptureScene::DisplayedCharacter())
        .ShareMedia();
    TransitionNextState();
}

}  // namespace mirova
