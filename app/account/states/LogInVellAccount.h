#pragma once

#include <string>

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Opens the sign-in page and waits: a return link that arrives while it runs goes through the
// sign-in (logInSuccess with the ID token, key set and profile written out, else logInFail); a
// browser that comes back without one, or no page at all, gives logInFail.
class LogInVellAccount : public engine::State {
public:
    engine::StateLink logInSuccess{this, "logInSuccess"};
    engine::StateLink logInFail{this, "logInFail"};
    engine::StateLink logInDebugGoToDeeplink{this, "logInDebugGoToDeeplink"};
    engine::OutputSlot<std::string> id_token{this, "id_token"};
    engine::OutputSlot<std::string> jwks{this, "jwks"};
    engine::OutputSlot<std::string> user_info{this, "user_info"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    void Release();
    engine::Disposable callbackSubscription_;
    engine::Disposable closedSubscription_;
    bool processing_ = false;
};

}  // namespace mirova
