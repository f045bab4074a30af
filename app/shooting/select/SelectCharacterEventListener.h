#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Waits in the character list for the select menu's close, submit and costume-list buttons. It
// subscribes on its first entry in a scene and keeps the subscriptions with the graph's object, so a
// later entry adds none; a press while another state runs is refused by the graph.
class SelectCharacterEventListener : public engine::State {
public:
    engine::StateLink CloseButtonChanged{this, "CloseButtonChanged"};
    engine::StateLink SubmitButtonChanged{this, "SubmitButtonChanged"};
    engine::StateLink SelectCostumeButtonChanged{this, "SelectCostumeButtonChanged"};

    void OnStateBegin() override;

private:
    bool subscribed = false;
};

}  // namespace mirova
