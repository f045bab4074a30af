#pragma once

#include "app/home/states/ShowHomePanelState.h"
#include "app/home/views/HomeUiNavigator.h"

namespace mirova {

// Shows the characters panel and glides the home character to the character-view place, shown.
class ShowHomeCharacters : public ShowHomePanelState {
public:
    ShowHomeCharacters() : ShowHomePanelState(HomeUiNavigator::CHARACTERS, nullptr) {}

protected:
    void AfterEvent() override;
};

}  // namespace mirova
