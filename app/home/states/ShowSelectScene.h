#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Shows the scene selector; the panel waited for stays as it was.
class ShowSelectScene : public ShowHomePanelState {
public:
    ShowSelectScene() : ShowHomePanelState(HomeUiNavigator::SHOW_SELECT_SCENE, nullptr) {}
};

}  // namespace mirova
