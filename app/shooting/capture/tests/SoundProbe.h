#pragma once

#include <filesystem>

namespace capturetest {

// The sound track of a movie file, read with libavformat and decoded with
// libavcodec here in the test, apart from the code that wrote it.
struct SoundProbe {
    bool hasAudio = false;
    int sampleRate = 0;
    int channels = 0;
    long long samples = 0;  // per channel
    double rms = 0;         // over every decoded sample
    double videoSeconds = 0;
};

// Throws std::runtime_error when the file cannot be read.
SoundProbe ProbeSound(const std::filesystem::path& file);

}  // namespace capturetest
