#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/media/MediaRecorder.h"
#include "engine/media/MovieSettings.h"

namespace engine::media {

class Mp4Encoder;

// Records an MP4 file on a thread of its own. Frames carry their time; the
// video has at most `frameRate` pictures a second (a frame that falls on the
// same picture slot as the one before is dropped) and a gap in the times
// holds the last picture. Sound samples are appended in order; a commit that
// starts later than the track has reached is preceded by silence.
//
// The file is written under a hidden temporary name next to the final one
// and renamed only once the whole file is written, so a failed or abandoned
// recording leaves nothing under the final name (and removes its temporary
// file). When the encoder falls behind, CommitFrame waits for room rather
// than losing frames.
class MovieRecorder : public MediaRecorder {
public:
    static constexpr std::size_t kDefaultMaxQueuedFrames = 8;

    // outputPath empty: DefaultPath(). Throws std::invalid_argument for
    // settings that cannot be recorded (odd sizes among them).
    explicit MovieRecorder(MovieSettings settings, std::filesystem::path outputPath = {},
                           std::size_t maxQueuedFrames = kDefaultMaxQueuedFrames);
    // Without a finish the recording is abandoned: its temporary file is removed.
    ~MovieRecorder() override;
    MovieRecorder(const MovieRecorder&) = delete;
    MovieRecorder& operator=(const MovieRecorder&) = delete;

    void CommitFrame(std::vector<std::uint8_t> pixels, int width, int height, int channels,
                     double timestampSeconds) override;
    void CommitSamples(std::span<const float> samples, double timestampSeconds) override;
    // Fails with MediaError when the file could not be written or no frame was recorded.
    Task<std::filesystem::path> FinishWriting() override;

    const MovieSettings& Settings() const { return settings_; }
    // Where the finished file goes.
    const std::filesystem::path& OutputPath() const { return outputPath_; }
    // Where it is written until it is finished.
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }

    // "<persistent data>/recording_yyyy_MM_dd_HH_mm_ss_fff.mp4" in local time,
    // with "_2", "_3", ... added when a file of that name exists.
    static std::filesystem::path DefaultPath();
    // "recording_yyyy_MM_dd_HH_mm_ss_fff" for that moment, in local time.
    static std::string RecordingName(std::chrono::system_clock::time_point when);

private:
    struct Job;
    void Run();
    void Fail(std::unique_ptr<Mp4Encoder>& encoder, const std::string& why);

    MovieSettings settings_;
    std::filesystem::path outputPath_;
    std::filesystem::path temporaryPath_;
    std::size_t maxQueuedFrames_;

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a job or the end
    std::condition_variable room_;  // committers: room in the queue
    std::deque<std::unique_ptr<Job>> jobs_;
    std::size_t queuedFrames_ = 0;
    bool finishAsked_ = false;
    bool abandon_ = false;
    std::string error_;  // the first failure, written by the worker

    std::optional<TaskCompletionSource<std::filesystem::path>> result_;
    std::thread worker_;
};

}  // namespace engine::media
