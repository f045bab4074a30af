#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Asks the server what kind of account the user has (GET "user/info") and follows the answer:
// anonymous, the app's own login, or a login with the external account linked; failuerState for
// a failure. The reply arrives after the state's step; leaving earlier does not cancel it.
class CheckAnonymousUser : public engine::State {
public:
    engine::StateLink anonymousIdState{this, "anonymousIdState"};
    engine::StateLink mirovaOnlyState{this, "mirovaOnlyState"};
    engine::StateLink mirovaWithVellAccountState{this, "mirovaWithVellAccountState"};
    engine::StateLink failuerState{this, "failuerState"};
    engine::OutputSlot<bool> isSuccessFlexible{this, "isSuccessFlexible"};
    engine::OutputSlot<int> accountTypeFlexible{this, "accountTypeFlexible"};

    void OnStateBegin() override;
};

}  // namespace mirova
