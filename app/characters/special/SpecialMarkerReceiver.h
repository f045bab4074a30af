#pragma once

#include "engine/anim/INotificationReceiver.h"
#include "engine/core/Component.h"

namespace mirova {

// The app's one receiver of performance markers: each marker becomes its
// action (show or delete a prop, set a prop's animator parameter, play a face
// type). Placed in a scene; it survives scene loads.
class SpecialMarkerReceiver : public engine::Component, public engine::INotificationReceiver {
public:
    void Awake() override;
    void OnNotify(const engine::PlayableDirector& origin, const engine::TimelineMarker& marker) override;
};

}  // namespace mirova
