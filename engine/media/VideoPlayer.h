#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/VideoDecoder.h"

namespace engine {
class Texture;
}

namespace engine::media {

// Plays a movie file into a texture, for a preview or a full-screen view
// (put the texture on an image). Each frame of the Application, in the
// update phase, playback time moves on by the frame's unscaled time and every
// picture whose time has come goes into the texture. Pictures are decoded
// ahead on a thread of the player's own; should it fall behind, the player
// waits for the due picture rather than skipping it. Main thread only.
class VideoPlayer {
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens a file and shows its first picture; false (with the reason in
    // *error) when it cannot be played. Stops what played before.
    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    void Play();
    void Pause();
    // Back to the start, paused.
    void Stop();

    bool IsOpen() const { return decoder_ != nullptr; }
    bool IsPlaying() const { return playing_; }
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    // Seconds played.
    double Time() const { return time_; }
    double Duration() const { return decoder_ ? decoder_->Duration() : 0.0; }
    // Pictures put into the texture since Open (a loop or Stop counts on).
    int FramesShown() const { return framesShown_; }
    // The picture, RGBA, the movie's size; nullptr before a file is open.
    Texture* GetTexture() const { return texture_.get(); }

    // Called when playback reaches the end (not when looping).
    void SetFinishedCallback(std::function<void()> finished) { finished_ = std::move(finished); }

    // Moves playback on by `seconds` (what the frame hook does).
    void Advance(double seconds);

private:
    static constexpr std::size_t kFramesAhead = 3;

    // Shows the movie's first picture and starts decoding the rest. Main thread, worker stopped.
    void Restart();
    void StartWorker();
    void StopWorker();
    void DecodeLoop();
    void Show(const VideoDecoder::Frame& frame);
    void Finish();

    std::unique_ptr<VideoDecoder> decoder_;  // owned by the worker while it runs
    std::unique_ptr<Texture> texture_;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<VideoDecoder::Frame> ready_;   // decoded, in order
    std::vector<VideoDecoder::Frame> spare_;  // buffers to reuse
    bool stopWorker_ = false;
    bool ended_ = false;
    std::string error_;

    bool playing_ = false;
    bool loop_ = false;
    double time_ = 0;
    int framesShown_ = 0;
    std::function<void()> finished_;
    int hook_ = 0;
};

}  // namespace engine::media
