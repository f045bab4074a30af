#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Waits on the title screen for the start, support or takeover button; the logo idles meanwhile.
class TitleIdleEventListener : public engine::State {
public:
    engine::StateLink loginButtonChanged{this, "loginButtonChanged"};
    engine::StateLink supportButtonChanged{this, "supportButtonChanged"};
    engine::StateLink takeoverButtonChanged{this, "takeoverButtonChanged"};

    void OnStateBegin() override;

private:
    bool subscribed_ = false;
};

}  // namespace mirova
