#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Base of a scene-flow state with one next link. TransitionNextState() asks
// the graph to follow `nextState`; when the graph refuses, the same request
// is made again on every frame while the state is current, until accepted.
//
// A refusal is kept for retrying only when it happened during the state's
// current visit (the state running, or entered and about to begin). A request
// that reaches the state while another state is current or while the graph
// is leaving it, from a handler left over from an earlier visit, is dropped,
// and the flag is cleared when the visit ends, or when a later visit finds it
// (a visit left by a trigger before it began gets no end hook), so a stale
// request never moves a later visit on. The base keeps the framework's end hook for this; derived
// states put their end work in OnEnd(), and call this base's OnStateUpdate
// when they override it.
class SingleStateBehaviour : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};
    bool isTransitionFail = false;

    void TransitionNextState();
    void OnStateUpdate() override;
    void OnStateEnd() final;

protected:
    virtual void OnEnd() {}
    // This state is its graph's current state and not being left.
    bool IsInCurrentVisit() const;

private:
    bool leaving_ = false;
    std::uint64_t failedVisit_ = 0;  // the visit whose refused request is being retried
};

}  // namespace mirova
