/*
 * Marks the root of the hierarchy, since the graph's own object may be a child of it.
 */
#include "app/frame/ToDontDestroyFsm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

void ToDontDestroyFsm::OnStateBegin() {
    engine::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
    TransitionNextState();
}

}  // namespace mirova
