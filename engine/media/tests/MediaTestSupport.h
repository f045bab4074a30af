#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::media::testing {

// What a movie file holds, read with libavformat and decoded with libavcodec
// here in the test, apart from the code under test.
struct MovieProbe {
    std::string container;
    std::string videoCodec;
    int width = 0;
    int height = 0;
    std::int64_t decodedFrames = 0;
    std::int64_t keyFrames = 0;
    double videoDuration = 0;  // seconds, from the stream's header
    std::vector<double> frameTimes;
    std::vector<std::vector<std::uint8_t>> framesRgb;  // each decoded picture, RGB rows from the top
    bool hasAudio = false;
    std::string audioCodec;
    int audioSampleRate = 0;
    int audioChannels = 0;
    double audioDuration = 0;
    std::int64_t decodedAudioSamples = 0;

    std::array<int, 3> Pixel(std::size_t frame, int x, int y) const;
};

// Throws std::runtime_error when the file cannot be read as a movie.
MovieProbe ProbeMovie(const std::filesystem::path& file);

// A picture of one colour, RGBA.
std::vector<std::uint8_t> SolidRgba(int width, int height, std::array<std::uint8_t, 3> rgb);

bool Near(const std::array<int, 3>& actual, const std::array<int, 3>& expected, int tolerance);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

// Files of this process cannot grow past `bytes` while it lives (a full disk,
// as far as the writer can tell: writes fail with EFBIG instead of a signal).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    unsigned long oldSoft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace engine::media::testing
