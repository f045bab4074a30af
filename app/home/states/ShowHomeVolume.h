#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewVolume.h"

namespace mirova {

// Shows the settings panel and waits for its close button.
class ShowHomeVolume : public ShowHomePanelState {
public:
    ShowHomeVolume()
        : ShowHomePanelState(HomeUiNavigator::VOLUME,
                             [](HomeCanvas& c) -> ViewWithCloseButton* { return c.GetHomeViewVolume(); }) {}
};

}  // namespace mirova
