#pragma once

#include "engine/anim/TimelineAsset.h"

namespace engine {

class PlayableDirector;

// Receives the markers of a marker track it is bound to.
class INotificationReceiver {
public:
    virtual ~INotificationReceiver() = default;
    virtual void OnNotify(const PlayableDirector& origin, const TimelineMarker& marker) = 0;
};

// Plays the clips of an audio track it is bound to (an audio source).
class IAudioTrackTarget {
public:
    virtual ~IAudioTrackTarget() = default;
    // Starts `clip` (a resource path) `offset` seconds in, at `volume`.
    virtual void PlayTimelineClip(const std::string& clip, double offset, float volume) = 0;
    virtual void StopTimelineClip() = 0;
};

}  // namespace engine
