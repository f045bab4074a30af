#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Base of a scene-flow state with a true link and a false link. The request
// is made once; a refusal is not retried.
class BoolStateBehaviour : public engine::State {
public:
    engine::StateLink trueToState{this, "trueToState"};
    engine::StateLink falseToState{this, "falseToState"};

    void TransitionNextState(bool flag) { Transition(flag ? trueToState : falseToState); }
};

}  // namespace mirova
