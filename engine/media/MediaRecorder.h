#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine::media {

// Something frames are committed to (an MP4 file, a folder of JPEG frames).
// Commit* may be called from any thread; FinishWriting from the main thread.
class MediaRecorder {
public:
    virtual ~MediaRecorder() = default;

    // Pixels rows from the top down, `channels` 3 (RGB) or 4 (RGBA), with the
    // frame's time in seconds since the recording began. Frames committed
    // after FinishWriting are ignored.
    virtual void CommitFrame(std::vector<std::uint8_t> pixels, int width, int height, int channels,
                             double timestampSeconds) = 0;
    // Interleaved float samples in [-1, 1]; ignored by recorders without sound.
    virtual void CommitSamples(std::span<const float> samples, double timestampSeconds) = 0;
    // Completes on the main loop with the finished file or folder, or fails
    // (MediaError) when it could not be written; then nothing is left under
    // the final name. Asking twice gives the same result.
    virtual Task<std::filesystem::path> FinishWriting() = 0;
};

}  // namespace engine::media
