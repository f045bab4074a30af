#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Closes the character select panel; the panel waited for stays as it was.
class CloseSelectCharacters : public ShowHomePanelState {
public:
    CloseSelectCharacters() : ShowHomePanelState(HomeUiNavigator::CLOSE, nullptr) {}
};

}  // namespace mirova
