#pragma once

#include <string>

namespace engine::media {

// What an MP4 recording is made of. H.264 video (4:2:0, so width and height
// must be even) and, when audioSampleRate and audioChannelCount are both
// above 0, an AAC sound track.
struct MovieSettings {
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int audioSampleRate = 0;
    int audioChannelCount = 0;
    int videoBitRate = 10'000'000;         // bits per second
    float keyframeIntervalSeconds = 2.0f;  // a key frame at least this often
    int audioBitRate = 64'000;             // bits per second; unused without sound

    bool HasAudio() const { return audioSampleRate > 0 && audioChannelCount > 0; }
    // Why these settings cannot be recorded, or empty when they can.
    std::string Problem() const;
};

}  // namespace engine::media
