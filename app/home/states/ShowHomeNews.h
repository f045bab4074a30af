#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Shows the news list; the panel waited for stays as it was.
class ShowHomeNews : public ShowHomePanelState {
public:
    ShowHomeNews() : ShowHomePanelState(HomeUiNavigator::NEWS, nullptr) {}
};

}  // namespace mirova
