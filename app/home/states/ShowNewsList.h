#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Shows the news list; the panel waited for stays as it was.
class ShowNewsList : public ShowHomePanelState {
public:
    ShowNewsList() : ShowHomePanelState(HomeUiNavigator::NEWS, nullptr) {}
};

}  // namespace mirova
