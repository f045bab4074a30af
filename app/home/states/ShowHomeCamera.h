#pragma once

#include "app/home/states/ShowHomePanelState.h"

namespace mirova {

// Passes straight through: the camera is reached through the scene selector.
class ShowHomeCamera : public ShowHomePanelState {
public:
    ShowHomeCamera() : ShowHomePanelState(nullptr, nullptr) {}
};

}  // namespace mirova
