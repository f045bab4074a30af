#pragma once

#include <string>

#include "app/frame/CalledStateName.h"
#include "engine/core/Component.h"

namespace mirova {

// Placed on a graph's object: holds the current go-to-state request, which
// controls in the scene layouts set with GotoState.
class FsmBehaviour : public engine::Component {
public:
    CalledStateName calledStateName = CalledStateName::InstanceEmpty();

    void Start() override { calledStateName = CalledStateName::InstanceEmpty(); }

    void GotoState(const std::string& stateName) { calledStateName = CalledStateName(stateName, false); }
    CalledStateName& GetCalledStateName() { return calledStateName; }
};

}  // namespace mirova
