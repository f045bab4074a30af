#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::media {

// Reads the video track of a movie file with FFmpeg (libavformat and
// libavcodec) and converts its pictures to RGBA, rows from the top down.
// Not thread-safe; one decoder per reader.
class VideoDecoder {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        double time = 0;                   // seconds from the start of the movie
        std::vector<std::uint8_t> pixels;  // RGBA
    };

    // Throws MediaError when the file cannot be opened or has no video it can decode.
    explicit VideoDecoder(const std::filesystem::path& file);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Seconds; 0 when the file does not say.
    double Duration() const { return duration_; }
    double FrameRate() const { return frameRate_; }
    // The frame count the file declares (0 when it does not).
    std::int64_t DeclaredFrameCount() const { return declaredFrames_; }

    // The next picture into `frame` (its buffer is reused). False at the end.
    // Throws MediaError for a damaged file.
    bool ReadFrame(Frame& frame);
    // Back to the first picture.
    void Rewind();

private:
    struct State;
    std::unique_ptr<State> state_;
    int width_ = 0, height_ = 0;
    double duration_ = 0, frameRate_ = 0;
    std::int64_t declaredFrames_ = 0;
};

}  // namespace engine::media
