/*
 * Stops the recorder and, once its callback runs, keeps the movie's path in CameraDataProvider or
 * takes the error route. The callback and the missing-recorder case both end in MovieShootSuccess,
 * which decides by whether the path is empty.
 */
#include "app/shooting/capture/MovieRecordingStop.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MovieGenerator.h"
#include "engine/core/Log.h"

namespace mirova {

void MovieRecordingStop::OnStateBegin() {
    auto* recorder = CaptureScene::Recorder();
    if (!recorder) {
        engine::Log::Error("movie: the scene has no recorder to stop");
        MovieShootSuccess();
        return;
    }
    engine::Ref<MovieRecordingStop> self(this);
    const std::uint64_t visit = VisitNumber();
    recorder->StopRecording([self, visit] {
        // The callback may come after this visit has ended; a differing visit number drops the
        // late result.
        if (auto* s = self.Get(); s && s->VisitNumber() == visit) s->MovieShootSuccess();
    });
}

void MovieRecordingStop::MovieShootSuccess() {
    auto& data = CameraDataProvider::Instance();
    auto* recorder = data.movieGenerator.Get();
    const std::string path = recorder ? recorder->GetMoviePath() : std::string();
    if (path.empty()) {
        // Forgets an earlier movie, which later states would otherwise preview, save or play as
        // this one.
        data.moviePath.reset();
        CaptureScene::SendCaptureError();
        if (errorToState.IsConnected()) Transition(errorToState);
        return;
    }
    data.moviePath = MediaPath::InstanceForMovie(path);
    TransitionNextState();
}

}  // namespace mirova
