#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/media/MovieSettings.h"

namespace engine::media {

// Writes one MP4 file with FFmpeg's libavformat: H.264 video through
// libx264 and an optional AAC sound track, the index moved to the front
// (streamable). Synchronous and single-threaded: MovieRecorder runs it on
// a thread of its own. Every failure throws MediaError; the file is then
// incomplete and the caller removes it.
class Mp4Encoder {
public:
    // Creates the file (mode 0600; it must not exist yet) and writes its header.
    Mp4Encoder(const std::filesystem::path& path, const MovieSettings& settings);
    ~Mp4Encoder();
    Mp4Encoder(const Mp4Encoder&) = delete;
    Mp4Encoder& operator=(const Mp4Encoder&) = delete;

    const MovieSettings& Settings() const { return settings_; }

    // One picture (rows from the top, RGB or RGBA, any size: it is scaled to
    // the video's) shown from `frameIndex` / frameRate seconds on. Indices must
    // grow; a picture whose index is not above the last one is dropped (false).
    bool WriteVideoFrame(std::span<const std::uint8_t> pixels, int width, int height, int channels,
                         std::int64_t frameIndex);
    // Interleaved samples; the sound track runs on from where it stopped.
    void WriteAudioSamples(std::span<const float> interleaved);

    // Flushes the encoders and writes the index. No more writes after it.
    void Finish();

    std::int64_t VideoFramesWritten() const { return videoFrames_; }
    std::int64_t AudioSamplesWritten() const { return audioSamples_; }
    // Samples taken so far, those still waiting for a whole encoder frame included.
    std::int64_t AudioPosition() const;

private:
    struct State;
    void EncodeAudioFrames(bool flush);

    MovieSettings settings_;
    std::unique_ptr<State> state_;
    std::int64_t videoFrames_ = 0;
    std::int64_t lastFrameIndex_ = -1;
    std::int64_t audioSamples_ = 0;
    bool finished_ = false;
};

}  // namespace engine::media
