/*
 * Passes the begin, update, late update and end hooks on to the nested graph, if there is one.
 */
#include "engine/fsm/SubGraphState.h"

namespace engine {

void SubGraphState::OnStateBegin() {
    if (child_) child_->Start();
}

void SubGraphState::OnStateUpdate() {
    if (child_) child_->Update();
}

void SubGraphState::OnStateLateUpdate() {
    if (child_) child_->LateUpdate();
}

void SubGraphState::OnStateEnd() {
    if (child_) child_->Stop();
}

}  // namespace engine
