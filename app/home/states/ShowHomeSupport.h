#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewSupport.h"

namespace mirova {

// Shows the support panel and waits for its close button.
class ShowHomeSupport : public ShowHomePanelState {
public:
    ShowHomeSupport()
        : ShowHomePanelState(HomeUiNavigator::SUPPORT,
                             [](HomeCanvas& c) -> ViewWithCloseButton* { return c.GetHomeViewSupport(); }) {}
};

}  // namespace mirova
