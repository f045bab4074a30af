#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Waits in the costume list for the select menu's close, submit and character-list buttons;
// subscribed as SelectCharacterEventListener is.
class SelectCostumeEventListener : public engine::State {
public:
    engine::StateLink CloseButtonChanged{this, "CloseButtonChanged"};
    engine::StateLink SubmitButtonChanged{this, "SubmitButtonChanged"};
    engine::StateLink SelectCharacterButtonChanged{this, "SelectCharacterButtonChanged"};

    void OnStateBegin() override;

private:
    bool subscribed = false;
};

}  // namespace mirova
