#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Waits on the takeover page for its button back to the title screen.
class TitleTakeoverEventListener : public engine::State {
public:
    engine::StateLink MainButtonChanged{this, "MainButtonChanged"};

    void OnStateBegin() override;

private:
    bool subscribed_ = false;
};

}  // namespace mirova
