#pragma once

#include <string>

#include "app/frame/FsmBehaviour.h"
#include "engine/core/Object.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// A state that moves on once the graph object's FsmBehaviour names it (or at
// once when `stateName` is empty). The request is not consumed: while it
// still names this state, every later visit moves on as well.
class NextState : public engine::State {
public:
    engine::Ref<FsmBehaviour> fsmBehaviour;
    std::string stateName;
    engine::StateLink nextState{this, "nextState"};

    void VisitFields(engine::FieldVisitor& v) override;
    void OnStateAwake() override;
    void OnStateLateUpdate() override;
};

}  // namespace mirova
