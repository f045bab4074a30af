#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// A one-frame pause in the flow: moves on in its first per-frame update.
class PrepareEvents : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};

    void OnStateUpdate() override;
};

}  // namespace mirova
