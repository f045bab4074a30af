#pragma once

#include <string>

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Takes a sign-in return that reached the app before this state (it started or resumed the app):
// the latest accepted link goes through the sign-in, as in LogInVellAccount; without a pending link,
// logInFail at once.
class PrepareVellAccountConnectParameter : public engine::State {
public:
    engine::StateLink accountConnectAfterState{this, "accountConnectAfterState"};
    engine::StateLink logInFail{this, "logInFail"};
    engine::OutputSlot<std::string> id_token{this, "id_token"};
    engine::OutputSlot<std::string> jwks{this, "jwks"};
    engine::OutputSlot<std::string> user_info{this, "user_info"};

    void OnStateBegin() override;
    ~PrepareVellAccountConnectParameter() override { subscription_.Dispose(); }

private:
    engine::Disposable subscription_;
};

}  // namespace mirova
