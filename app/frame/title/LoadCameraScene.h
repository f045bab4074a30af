#pragma once

#include "engine/fsm/State.h"

namespace mirova {

// Loads the scene "Camera" in place of the current ones.
class LoadCameraScene : public engine::State {
public:
    static constexpr const char* SCENE_NAME = "Camera";

    void OnStateBegin() override;
};

}  // namespace mirova
