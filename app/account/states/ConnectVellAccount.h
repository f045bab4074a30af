#pragma once

#include <string>

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Sends the account-link request with what the sign-in wrote (ID token, key set, profile); the
// server's answer makes the registered login. successState or errorState, with the flag set.
class ConnectVellAccount : public engine::State {
public:
    engine::StateLink successState{this, "successState"};
    engine::StateLink errorState{this, "errorState"};
    engine::OutputSlot<bool> isSuccessFlexible{this, "isSuccessFlexible"};
    engine::InputSlot<int> accountTypeFlexible{this, "accountTypeFlexible"};
    engine::InputSlot<std::string> id_tokenFlexible{this, "id_tokenFlexible"};
    engine::InputSlot<std::string> jwksFlexible{this, "jwksFlexible"};
    engine::InputSlot<std::string> user_infoFlexible{this, "user_infoFlexible"};

    void OnStateBegin() override;
};

}  // namespace mirova
