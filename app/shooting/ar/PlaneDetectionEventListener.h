#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits for the start button of the plane-detection panel; a press while
// this state runs follows StartARButtonChanged. The subscription lasts only
// while the state is current, so a press at any other time moves nothing.
class PlaneDetectionEventListener : public engine::State {
public:
    engine::StateLink StartARButtonChanged{this, "StartARButtonChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::Disposable subscription_;
};

}  // namespace mirova
