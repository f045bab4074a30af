/*
 * Looks up the StateMachine on its own object and hands it to the shared ErrorStateSender as the
 * target for error signals.
 */
#include "app/frame/InstanceErrorStateSender.h"

#include "app/frame/ErrorStateSender.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/StateMachine.h"

namespace mirova {

void InstanceErrorStateSender::OnStateBegin() {
    ErrorStateSender::Instance().SetTargetStateMachine(GetGameObject()->GetComponent<engine::StateMachine>());
    TransitionNextState();
}

}  // namespace mirova
