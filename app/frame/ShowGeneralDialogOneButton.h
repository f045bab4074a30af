#pragma once

#include "engine/fsm/Flexible.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Shows the general dialogue with one general button; the push follows `onButtonState`. Texts
// are constants or graph variables.
class ShowGeneralDialogOneButton : public engine::State {
public:
    engine::StateLink onButtonState{this, "onButtonState"};
    engine::FlexibleString titleString{this, "titleString"};
    engine::FlexibleString messageString{this, "messageString"};
    engine::FlexibleString buttonString{this, "buttonString"};

    void OnStateBegin() override;

private:
    engine::Disposable listening_;
};

}  // namespace mirova
