#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Follows the link of the home scene's current menu; for the video menu it stays.
class SwitchToSelectedHomeMenuType : public engine::State {
public:
    engine::StateLink homeSelected{this, "homeSelected"};
    engine::StateLink characterSelected{this, "characterSelected"};
    engine::StateLink arSceneSelected{this, "arSceneSelected"};
    engine::StateLink cameraSceneSelected{this, "cameraSceneSelected"};
    engine::StateLink shopSelected{this, "shopSelected"};
    engine::StateLink menuSelected{this, "menuSelected"};

    void OnStateBegin() override;
};

}  // namespace mirova
