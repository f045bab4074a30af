#pragma once

#include "engine/fsm/Flexible.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Shows the general dialogue with a general left button and a primary right button; a push
// follows `onButtonLeftState` or `onButtonRightState`.
class ShowGeneralDialogTwoButton : public engine::State {
public:
    engine::StateLink onButtonLeftState{this, "onButtonLeftState"};
    engine::StateLink onButtonRightState{this, "onButtonRightState"};
    engine::FlexibleString titleString{this, "titleString"};
    engine::FlexibleString messageString{this, "messageString"};
    engine::FlexibleString buttonLeftString{this, "buttonLeftString"};
    engine::FlexibleString buttonRightString{this, "buttonRightString"};

    void OnStateBegin() override;

private:
    engine::Disposable left_;
    engine::Disposable right_;
};

}  // namespace mirova
