#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewDeleteCache.h"

namespace mirova {

// Shows the delete-cache panel and waits for its close button.
class ShowHomeDeleteCache : public ShowHomePanelState {
public:
    ShowHomeDeleteCache()
        : ShowHomePanelState(HomeUiNavigator::DELETE_CACHE, [](HomeCanvas& c) -> ViewWithCloseButton* {
              return c.GetHomeViewDeleteCache();
          }) {}
};

}  // namespace mirova
