#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewManagementAccount.h"

namespace mirova {

// Shows the account-management panel and waits for its close button.
class ShowHomeManagementAccount : public ShowHomePanelState {
public:
    ShowHomeManagementAccount()
        : ShowHomePanelState(HomeUiNavigator::MANAGEMENT_ACCOUNT, [](HomeCanvas& c) -> ViewWithCloseButton* {
              return c.GetHomeViewManagementAccount();
          }) {}
};

}  // namespace mirova
