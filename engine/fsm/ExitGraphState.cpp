/*
 * Passes an exit from inside a nested graph on to its host state. Begin and update both go through
 * TryExit, and pending_ tells the update whether a request is still open.
 */
#include "engine/fsm/ExitGraphState.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/fsm/StateGraph.h"

namespace engine {

void ExitGraphState::VisitFields(FieldVisitor& v) {
    v.Field("link", link);
}

void ExitGraphState::OnStateBegin() {
    pending_ = true;
    TryExit();
}

void ExitGraphState::OnStateUpdate() {
    if (pending_) TryExit();
}

void ExitGraphState::TryExit() {
    State* host = Graph().HostState();
    StateLink* l = host ? host->FindLink(link) : nullptr;
    if (!l) {
        // Logged once: clearing pending_ stops the updates from asking again.
        Log::Error("{}: state {}: no enclosing state with a link \"{}\"", Graph().Path(), Label(), link);
        pending_ = false;
        return;
    }
    // Cleared first: a taken exit ends this state before Transition returns.
    pending_ = false;
    if (!host->Transition(*l)) pending_ = true;
}

}  // namespace engine
