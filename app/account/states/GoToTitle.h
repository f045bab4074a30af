#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Back to the title: the home menu back to its default, "toTitle" to the app's error target, then
// endState.
class GoToTitle : public engine::State {
public:
    engine::StateLink endState{this, "endState"};
    void OnStateBegin() override;
};

// A graph's resting place after a link: it does nothing and follows no link.
class ClearDeeplinkInfo : public engine::State {};

}  // namespace mirova
