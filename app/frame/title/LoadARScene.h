#pragma once

#include "engine/fsm/State.h"

namespace mirova {

// Loads the scene "AR" in place of the current ones.
class LoadARScene : public engine::State {
public:
    static constexpr const char* SCENE_NAME = "AR";

    void OnStateBegin() override;
};

}  // namespace mirova
