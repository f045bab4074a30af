#pragma once

#include <memory>

#include "app/characters/IVrmMover.h"
#include "app/characters/touch/VrmDoubleTapMover.h"
#include "app/characters/touch/VrmPanMover.h"
#include "app/characters/touch/VrmScaleMover.h"
#include "app/frame/InterfaceRef.h"
#include "engine/core/Component.h"

namespace mirova {

class ICharacterVrmDisplay;

// The camera viewport's touch mover, on the viewport's own object. When it
// starts it wires the resident touch detector's streams to its three movers:
// one-finger pans turn the view, pinches move the camera nearer or farther,
// two-finger drags shift it. The subscriptions end with its object.
class VrmMover : public engine::Component, public IVrmMover {
public:
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;
    std::unique_ptr<VrmPanMover> vrmPanMover;
    std::unique_ptr<VrmScaleMover> vrmScaleMover;
    std::unique_ptr<VrmDoubleTapMover> vrmDoubleTapMover;

    void Start() override;
    // The view back to its start: yaw and pitch level, distance 3, no shift.
    void ResetPosition() override;
};

}  // namespace mirova
