#pragma once

#include <cstdint>

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// A link a state asks for from a callback (a reply, a task): when the graph
// refuses it this frame, it is asked for again on each later frame of the same
// visit, and forgotten when the visit ends.
class PendingTransition {
public:
    void Request(engine::State& state, const engine::StateLink& link) {
        link_ = &link;
        visit_ = state.VisitNumber();
        Retry(state);
    }
    // From the state's update hook.
    void Retry(engine::State& state) {
        if (!link_) return;
        if (visit_ != state.VisitNumber()) {
            link_ = nullptr;
            return;
        }
        if (state.Transition(*link_)) link_ = nullptr;
    }
    void Clear() { link_ = nullptr; }

private:
    const engine::StateLink* link_ = nullptr;
    std::uint64_t visit_ = 0;
};

}  // namespace mirova
