#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewPrivacyPolicy.h"

namespace mirova {

// Shows the privacy-policy panel and waits for its close button.
class ShowHomePrivacyPolicy : public ShowHomePanelState {
public:
    ShowHomePrivacyPolicy()
        : ShowHomePanelState(HomeUiNavigator::PRIVACY_POLICY, [](HomeCanvas& c) -> ViewWithCloseButton* {
              return c.GetHomeViewPrivacyPolicy();
          }) {}
};

}  // namespace mirova
