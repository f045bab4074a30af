#include "app/frame/SingleStateBehaviour.h"

#include "engine/fsm/StateGraph.h"

namespace mirova {

bool SingleStateBehaviour::IsInCurrentVisit() const {
    if (leaving_) return false;
    const engine::StateGraph& graph = Graph();
    if (!graph.IsActive() || graph.CurrentState() != this) return false;
    // Running, or entered and not begun yet.
    return !graph.CurrentStateBegun() || IsRunning();
}

void SingleStateBehaviour::TransitionNextState() {
    const bool accepted = Transition(nextState);
    isTransitionFail = !accepted && IsInCurrentVisit();
    failedVisit_ = VisitNumber();
}

void SingleStateBehaviour::OnStateUpdate() {
    if (isTransitionFail && failedVisit_ != VisitNumber()) isTransitionFail = false;  // from an earlier visit
    if (isTransitionFail) TransitionNextState();
}

void SingleStateBehaviour::OnStateEnd() {
    // Reset even when the end work throws (the graph logs and carries on).
    struct Leaving {
        bool& flag;
        explicit Leaving(bool& f) : flag(f) { flag = true; }
        ~Leaving() { flag = false; }
    } leaving(leaving_);
    isTransitionFail = false;
    OnEnd();
}

}  // namespace mirova
