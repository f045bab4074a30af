#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits for the close button of the panel that the preceding state opened
// (the home canvas's active close-button panel); with none it just waits.
class WaitForClose : public engine::State {
public:
    engine::StateLink closeButtonChanged{this, "closeButtonChanged"};

    void TransitionCloseButtonChanged() { Transition(closeButtonChanged); }

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::Disposable closeSubscription;
};

}  // namespace mirova
