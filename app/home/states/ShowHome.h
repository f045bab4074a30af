#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Shows the main panel and glides the home character back to its default place, shown.
class ShowHome : public ShowHomePanelState {
public:
    ShowHome() : ShowHomePanelState(HomeUiNavigator::HOME, nullptr) {}

protected:
    void AfterEvent() override;
};

}  // namespace mirova
