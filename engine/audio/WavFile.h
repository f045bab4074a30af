#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The samples of a RIFF/WAVE file as 32-bit floats in [-1, 1], interleaved.
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // frames * channels
    std::size_t Frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Reads PCM (8, 16, 24 or 32 bit integers) and IEEE float (32 or 64 bit) WAVE files, also in the
// extensible form, with one or two channels. Every size in the file is checked against the bytes
// actually there; anything else is a WavError naming what is wrong.
class WavFile {
public:
    static constexpr std::size_t kMaxBytes = 256u * 1024u * 1024u;
    static constexpr int kMaxSampleRate = 384000;

    static WavData Decode(std::span<const std::uint8_t> bytes);
    // 16-bit PCM, for tests and tools.
    static std::vector<std::uint8_t> EncodePcm16(const WavData& data);
};

}  // namespace engine
