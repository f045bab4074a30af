#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewLicense.h"

namespace mirova {

// Shows the licence panel and waits for its close button.
class ShowHomeLicense : public ShowHomePanelState {
public:
    ShowHomeLicense()
        : ShowHomePanelState(HomeUiNavigator::LICENSE,
                             [](HomeCanvas& c) -> ViewWithCloseButton* { return c.GetHomeViewLicense(); }) {}
};

}  // namespace mirova
