#pragma once

namespace engine::media {

// FFmpeg prints progress and statistics to stderr by default; only its
// errors are of interest, and they go to the engine's log.
class FfmpegLog {
public:
    static void Install();
};

}  // namespace engine::media
