#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Branches on the shared platform type: Android (2), iPhone (1), anything else.
class SwitchMyPlatformType : public engine::State {
public:
    engine::StateLink androidState{this, "androidState"};
    engine::StateLink iphonePlayerState{this, "iphonePlayerState"};
    engine::StateLink pcAndOtherState{this, "pcAndOtherState"};

    void OnStateBegin() override;
    // Follows `androidState`.
    void TransitionNextState();
};

}  // namespace mirova
