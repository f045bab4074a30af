#pragma once

#include "engine/fsm/State.h"

namespace mirova {

// Loads the scene "Home" in place of the current ones.
class LoadHomeScene : public engine::State {
public:
    static constexpr const char* SCENE_NAME = "Home";

    void OnStateBegin() override;
};

}  // namespace mirova
