#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Shows the terms-agreement panel. Its buttons show the privacy policy and the terms of use in
// the information dialogue; agreeing stores the configured version and follows `agree`;
// cancelling returns to the title screen and follows `disagree`.
class ShowPopupAgreeTermOfService : public engine::State {
public:
    engine::StateLink agree{this, "agree"};
    engine::StateLink disagree{this, "disagree"};

    void OnStateBegin() override;

private:
    void ShowText(const char* title, const char* resource);
    bool subscribed_ = false;
};

}  // namespace mirova
