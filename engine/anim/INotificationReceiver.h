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

}  // namespace engine
