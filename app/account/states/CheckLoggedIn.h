#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Whether the device has a registered login (or, with the debug option on, what the debug console
// says): alreadyLoggedIn or needLogIn.
class CheckLoggedIn : public engine::State {
public:
    engine::StateLink alreadyLoggedIn{this, "alreadyLoggedIn"};
    engine::StateLink needLogIn{this, "needLogIn"};
    void OnStateBegin() override;
};

}  // namespace mirova
