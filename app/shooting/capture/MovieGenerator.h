#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioTap.h"
#include "engine/core/Object.h"
#include "engine/media/CameraInput.h"
#include "engine/render/Camera.h"

namespace engine {
class Camera;
namespace media {
class MovieRecorder;
}
}  // namespace engine

namespace mirova {

// The movie recorder of a shooting scene: an MP4 of the main and character
// cameras (even size, 30 frames a second, 10 Mbit/s, a key frame every 2 s)
// with the app's mixed sound. A run-time asset, held by CameraDataProvider.
class MovieGenerator : public engine::Object {
public:
    explicit MovieGenerator(engine::Camera* cameraForMovie);
    ~MovieGenerator() override;

    // Starts a recording; a second call while recording is ignored. Without
    // a camera (or with one of no size) nothing is recorded, and the next
    // StopRecording reports no movie.
    void StartRecording();
    // Stops feeding frames, waits for the file and then, on the main loop,
    // plays it full screen and calls resultAction. resultAction always runs:
    // when the file could not be finished GetMoviePath() is empty (and the
    // recorder has left no file behind). A new recording may start at once;
    // each stop reports its own file.
    void StopRecording(std::function<void()> resultAction);
    const std::string& GetMoviePath() const { return moviePath; }
    bool IsRecording() const { return recording; }
    // Whether a StopRecording is still waiting for its file.
    bool IsFinishing() const { return finishing > 0; }

    // Where the frame times come from (the wall clock by default; tests step the app's clock).
    void SetClock(engine::media::CameraInput::Clock clock) { clock_ = std::move(clock); }
    // Whether the finished movie is played full screen (on by default).
    void SetPlaybackOnFinish(bool play) { playbackOnFinish_ = play; }

private:
    std::shared_ptr<engine::media::MovieRecorder> mp4recorder;
    std::unique_ptr<engine::media::CameraInput> cameraInput;
    bool recording = false;
    std::string moviePath;
    engine::Ref<engine::Camera> cameraForMovie;
    std::function<void()> resultAction;

    engine::AudioTap audioTap_;
    engine::media::CameraInput::Clock clock_;
    bool playbackOnFinish_ = true;
    int finishing = 0;  // recordings whose files are still being finished
};

}  // namespace mirova
