#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/media/VideoDecoder.h"

namespace engine {
class Texture;
}

namespace engine::media {

// Plays a movie file into a texture, for a preview or a full-screen view
// (put the texture on an image). Each frame of the Application, in the
// update phase, playback time moves on by the frame's unscaled time and the
// picture due at that time is decoded into the texture. Main thread only.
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
    int FramesShown() const { return framesShown_; }
    // The picture, RGBA, the movie's size; nullptr before a file is open.
    Texture* GetTexture() const { return texture_.get(); }

    // Called when playback reaches the end (not when looping).
    void SetFinishedCallback(std::function<void()> finished) { finished_ = std::move(finished); }

    // Moves playback on by `seconds` (what the frame hook does).
    void Advance(double seconds);

private:
    bool ShowNext();
    void Finish();

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<Texture> texture_;
    VideoDecoder::Frame frame_;
    bool havePending_ = false;  // frame_ holds a decoded picture not shown yet
    bool playing_ = false;
    bool loop_ = false;
    double time_ = 0;
    int framesShown_ = 0;
    std::function<void()> finished_;
    int hook_ = 0;
};

}  // namespace engine::media
