#include "app/shooting/capture/MovieGenerator.h"

#include <exception>

#include "app/shooting/capture/GenerateShootCameras.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/media/FullScreenMoviePlayer.h"
#include "engine/media/MediaError.h"
#include "engine/media/MovieRecorder.h"
#include "engine/media/MovieSettings.h"
#include "engine/render/Camera.h"

namespace mirova {

namespace {

constexpr int kFrameRate = 30;
constexpr int kVideoBitRate = 10'000'000;
constexpr float kKeyFrameIntervalSeconds = 2.0f;
constexpr int kAudioBitRate = 64'000;
constexpr int kAudioChannels = 2;  // the mixer's output is stereo

// Waits for the file off the main loop's back, then hands over on the main loop.
engine::Task<> FinishMovie(engine::Ref<MovieGenerator> self,
                           std::shared_ptr<engine::media::MovieRecorder> recorder,
                           std::function<void(std::string)> done) {
    std::string path;
    if (recorder) {
        try {
            auto written = co_await recorder->FinishWriting();
            path = written.string();
        } catch (const std::exception& e) {
            engine::Log::Error("movie: the recording could not be finished: {}", e.what());
        }
    }
    if (self.Get()) done(std::move(path));
}

}  // namespace

MovieGenerator::MovieGenerator(engine::Camera* camera) : cameraForMovie(camera) {}

MovieGenerator::~MovieGenerator() {
    // Stop listening before the recorder goes: a destroyed generator abandons its file.
    audioTap_.Remove();
    cameraInput.reset();
}

void MovieGenerator::StartRecording() {
    if (recording) {
        engine::Log::Warning("movie: already recording");
        return;
    }
    mp4recorder.reset();
    cameraInput.reset();
    recording = true;

    auto* camera = cameraForMovie.Get();
    if (!camera || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) {
        engine::Log::Error("movie: there is no camera to record");
        return;
    }
    const int w = camera->PixelWidth();
    const int h = camera->PixelHeight();
    engine::media::MovieSettings settings;
    // 4:2:0 pictures need even sides: an odd one is raised by a pixel.
    settings.width = w + (w % 2);
    settings.height = h + (h % 2);
    settings.frameRate = kFrameRate;
    settings.videoBitRate = kVideoBitRate;
    settings.keyframeIntervalSeconds = kKeyFrameIntervalSeconds;
    settings.audioBitRate = kAudioBitRate;
    auto& mixer = engine::AudioSystem::Current().Mixer();
    settings.audioSampleRate = mixer.OutputRate();
    settings.audioChannelCount = kAudioChannels;
    try {
        mp4recorder = std::make_shared<engine::media::MovieRecorder>(settings);
    } catch (const std::exception& e) {
        engine::Log::Error("movie: cannot start a recording: {}", e.what());
        return;
    }
    const auto cameras = GenerateShootCameras::InstanceForScreenShot(camera).GetArray();
    cameraInput = std::make_unique<engine::media::CameraInput>(
        mp4recorder, settings.width, settings.height, cameras,
        clock_ ? clock_ : engine::media::CameraInput::RealtimeClock());
    // The sound track hears what the app plays from now on, timed by the samples themselves.
    std::weak_ptr<engine::media::MovieRecorder> weak = mp4recorder;
    const double rate = mixer.OutputRate();
    audioTap_ = engine::AudioTap(mixer, [weak, rate](std::span<const float> stereo, std::uint64_t offset) {
        if (auto r = weak.lock()) r->CommitSamples(stereo, static_cast<double>(offset) / rate);
    });
}

void MovieGenerator::StopRecording(std::function<void()> result) {
    recording = false;
    resultAction = std::move(result);
    audioTap_.Remove();
    // The feed and the recorder belong to this recording until its file is done, so a
    // recording started while this one finishes has its own.
    std::shared_ptr<engine::media::CameraInput> input(std::move(cameraInput));
    if (input) input->Dispose();
    ++finishing;
    engine::Ref<MovieGenerator> self(this);
    auto action = resultAction;
    auto done = [self, input, action](std::string path) {
        MovieGenerator* g = self.Get();
        if (!g) return;
        --g->finishing;
        g->moviePath = std::move(path);
        if (!g->moviePath.empty() && g->playbackOnFinish_) {
            std::string error;
            if (!engine::media::FullScreenMoviePlayer::Play("file://" + g->moviePath, &error))
                engine::Log::Warning("movie: cannot play the recording: {}", error);
        }
        if (action) action();
    };
    FinishMovie(self, std::move(mp4recorder), std::move(done)).Forget();
}

}  // namespace mirova
