/*
 * Finds the FsmBehaviour once, on awake, then polls its called state name in each late update
 * until it matches.
 */
#include "app/frame/NextState.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

void NextState::VisitFields(engine::FieldVisitor& v) {
    v.Field("stateName", stateName);
}

void NextState::OnStateAwake() {
    auto* go = GetGameObject();
    fsmBehaviour = engine::Ref<FsmBehaviour>(go ? go->GetComponent<FsmBehaviour>() : nullptr);
}

void NextState::OnStateLateUpdate() {
    auto* behaviour = fsmBehaviour.Get();
    // Without a behaviour the state stays here, even when stateName is empty.
    if (!behaviour) return;
    if (behaviour->GetCalledStateName().IsCalled(stateName)) Transition(nextState);
}

}  // namespace mirova
