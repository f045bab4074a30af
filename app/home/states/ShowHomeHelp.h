#pragma once

#include "app/home/states/ShowHomePanelState.h"

namespace mirova {

// Shows the help panel with every row collapsed and its detail dialogue closed, and waits for its
// close button.
class ShowHomeHelp : public ShowHomePanelState {
public:
    ShowHomeHelp();

protected:
    void PreparePanel(HomeCanvas& canvas) override;
};

}  // namespace mirova
