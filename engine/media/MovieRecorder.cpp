/*
 * Passes frames and samples from the committing threads through one queue to a worker thread,
 * which owns the Mp4Encoder and feeds it in queue order. CommitFrame, CommitSamples and
 * FinishWriting add jobs under mutex_; Run takes them out and encodes without holding the lock.
 * The Finish job is the last one queued: it closes the file, renames it and posts the outcome to
 * the main thread. After an error the worker goes on emptying the queue, so committers do not get
 * stuck and the Finish job is still answered.
 */
#include "engine/media/MovieRecorder.h"

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/media/MediaError.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/storage/DataFolders.h"

namespace engine::media {

struct MovieRecorder::Job {
    enum class Kind { Frame, Samples, Finish } kind = Kind::Frame;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0, channels = 0;
    std::vector<float> samples;
    double time = 0;
};

// Splits the time into whole seconds for the calendar fields and the rest for the last field: 1234
// ms gives second 1 and "234".
std::string MovieRecorder::RecordingName(std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("recording_{:04}_{:02}_{:02}_{:02}_{:02}_{:02}_{:03}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                       static_cast<int>(((ms % 1000) + 1000) % 1000));
}

// The hidden .part name is tested as well, because a recording in progress has no file under its
// final name yet.
std::filesystem::path MovieRecorder::DefaultPath() {
    const auto folder = DataFolders::PersistentDataPath();
    const std::string name = RecordingName(std::chrono::system_clock::now());
    std::filesystem::path path = folder / (name + ".mp4");
    std::error_code ec;
    for (int n = 2;
         std::filesystem::exists(path, ec) ||
         std::filesystem::exists(path.parent_path() / ("." + path.filename().string() + ".part"), ec);
         ++n)
        path = folder / fmt::format("{}_{}.mp4", name, n);
    return path;
}

// The queue limit is raised to at least 1, since with 0 CommitFrame would wait for room that never
// comes.
MovieRecorder::MovieRecorder(MovieSettings settings, std::filesystem::path outputPath,
                             std::size_t maxQueuedFrames)
    : settings_(settings),
      outputPath_(std::move(outputPath)),
      maxQueuedFrames_(std::max<std::size_t>(1, maxQueuedFrames)) {
    if (auto problem = settings_.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    if (outputPath_.empty()) outputPath_ = DefaultPath();
    outputPath_ = std::filesystem::absolute(outputPath_);
    temporaryPath_ = outputPath_.parent_path() / ("." + outputPath_.filename().string() + ".part");
    // Started last, because Run reads the paths and settings at once.
    worker_ = std::thread([this] { Run(); });
}

// After FinishWriting, the join waits until the queued jobs are encoded and the file is closed.
// Otherwise abandon_ makes the worker leave at its next wait, dropping what is still queued.
MovieRecorder::~MovieRecorder() {
    {
        std::lock_guard lock(mutex_);
        if (!finishAsked_) abandon_ = true;
    }
    wake_.notify_all();
    room_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MovieRecorder::CommitFrame(std::vector<std::uint8_t> pixels, int width, int height, int channels,
                                double timestampSeconds) {
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Frame;
    job->pixels = std::move(pixels);
    job->width = width;
    job->height = height;
    job->channels = channels;
    job->time = timestampSeconds;
    std::unique_lock lock(mutex_);
    // The end flags are part of the condition so that a committer waiting on a full queue is let
    // go when the recording ends; its frame is then dropped.
    room_.wait(lock, [&] { return queuedFrames_ < maxQueuedFrames_ || finishAsked_ || abandon_; });
    if (finishAsked_ || abandon_) return;
    jobs_.push_back(std::move(job));
    ++queuedFrames_;
    wake_.notify_one();
}

// Samples are copied because the span belongs to the caller. They do not count towards
// maxQueuedFrames_, so this call does not wait for room.
void MovieRecorder::CommitSamples(std::span<const float> samples, double timestampSeconds) {
    if (!settings_.HasAudio() || samples.empty()) return;
    auto job = std::make_unique<Job>();
    job->kind = Job::Kind::Samples;
    job->samples.assign(samples.begin(), samples.end());
    job->time = timestampSeconds;
    std::lock_guard lock(mutex_);
    if (finishAsked_ || abandon_) return;
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

Task<std::filesystem::path> MovieRecorder::FinishWriting() {
    std::lock_guard lock(mutex_);
    if (!result_) {
        result_.emplace();
        auto job = std::make_unique<Job>();
        job->kind = Job::Kind::Finish;
        jobs_.push_back(std::move(job));
        // Set under the same lock that queues the Finish job, so no commit can land behind it.
        finishAsked_ = true;
        wake_.notify_one();
        room_.notify_all();
    }
    return result_->GetTask();
}

// Runs on the worker and takes mutex_ itself, so the caller must not hold it. The encoder goes
// first, to close the file before it is removed. It is null afterwards, which is why callers set
// their failed flag.
void MovieRecorder::Fail(std::unique_ptr<Mp4Encoder>& encoder, const std::string& why) {
    encoder.reset();
    std::error_code ec;
    std::filesystem::remove(temporaryPath_, ec);
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = why;
}

void MovieRecorder::Run() {
    std::unique_ptr<Mp4Encoder> encoder;
    bool failed = false;
    try {
        std::filesystem::create_directories(temporaryPath_.parent_path());
        std::error_code ec;
        std::filesystem::remove(temporaryPath_, ec);  // left by a crash of an earlier run
        encoder = std::make_unique<Mp4Encoder>(temporaryPath_, settings_);
    } catch (const std::exception& e) {
        Fail(encoder, e.what());
        failed = true;
    }

    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return !jobs_.empty() || abandon_; });
            // Tested before the queue is touched, so an abandoned recording does not encode its
            // backlog.
            if (abandon_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job->kind == Job::Kind::Frame) {
                // The place is freed before the frame is encoded, so one frame can be in work
                // while maxQueuedFrames_ others wait.
                --queuedFrames_;
                room_.notify_one();
            }
        }
        if (job->kind == Job::Kind::Finish) {
            std::string error;
            if (!failed) {
                try {
                    encoder->Finish();
                    if (encoder->VideoFramesWritten() == 0) throw MediaError("no frame was recorded");
                    encoder.reset();
                    std::filesystem::rename(temporaryPath_, outputPath_);
                } catch (const std::exception& e) {
                    Fail(encoder, e.what());
                    failed = true;
                }
            }
            {
                std::lock_guard lock(mutex_);
                error = error_;
            }
            // Read without the lock, as FinishWriting set result_ before queuing this job and does
            // not replace it. The lambda below holds copies, so it can run after the recorder is
            // gone.
            TaskCompletionSource<std::filesystem::path> done = *result_;
            std::filesystem::path path = outputPath_;
            if (!error.empty()) Log::Warning("the movie {} was not written: {}", outputPath_.string(), error);
            MainThread::Post([done, path, error]() mutable {
                if (error.empty()) {
                    done.SetResult(path);
                } else {
                    done.SetException(
                        std::make_exception_ptr(MediaError("the movie could not be written: " + error)));
                }
            });
            return;
        }
        if (failed) continue;
        try {
            if (job->kind == Job::Kind::Frame) {
                const double t = std::max(0.0, job->time);
                // Rounds to the nearest picture slot: at 30 frames a second, 0.02 s (0.6) and 0.04
                // s (1.2) both give slot 1, and the encoder drops the second.
                const auto index = static_cast<std::int64_t>(std::llround(t * settings_.frameRate));
                encoder->WriteVideoFrame(job->pixels, job->width, job->height, job->channels, index);
            } else {
                const auto rate = settings_.audioSampleRate;
                const auto channels = static_cast<std::size_t>(settings_.audioChannelCount);
                const auto due = static_cast<std::int64_t>(std::llround(std::max(0.0, job->time) * rate));
                const auto gap = due - encoder->AudioPosition();
                // Gaps up to 10 ms count as timing jitter and get no silence. At 48000 Hz the
                // limit is 480: samples due at 48000 with the track at 47000 get 1000 silent
                // samples per channel first, while a gap of 300 is closed up.
                if (gap > rate / 100) {
                    std::vector<float> silence(static_cast<std::size_t>(gap) * channels, 0.0f);
                    encoder->WriteAudioSamples(silence);
                }
                encoder->WriteAudioSamples(job->samples);
            }
        } catch (const std::exception& e) {
            Fail(encoder, e.what());
            failed = true;
        }
    }
    // Abandoned: nothing may stay behind.
    encoder.reset();
    std::error_code ec;
    std::filesystem::remove(temporaryPath_, ec);
}

}  // namespace engine::media
