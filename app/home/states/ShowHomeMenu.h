#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/Flexible.h"

namespace mirova {

// Shows the menu panel: sends "Menu", makes the menu the panel whose close button is waited for,
// hides the home character and sets the account buttons (account id and deletion only for a
// registered user; disconnect instead of connect exactly when `accountType` is 2).
class ShowHomeMenu : public SingleStateBehaviour {
public:
    static constexpr int MirovaWithVellAccount = 2;
    engine::Flexible<int> accountType{this, "accountType", 0};

    void OnStateBegin() override;
};

}  // namespace mirova
