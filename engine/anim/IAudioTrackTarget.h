#pragma once

#include <string>

namespace engine {

// Plays the clips of an audio track it is bound to (an audio source).
class IAudioTrackTarget {
public:
    virtual ~IAudioTrackTarget() = default;
    // Starts `clip` (a resource path) `offset` seconds in, at `volume`.
    virtual void PlayTimelineClip(const std::string& clip, double offset, float volume) = 0;
    virtual void StopTimelineClip() = 0;
};

}  // namespace engine
