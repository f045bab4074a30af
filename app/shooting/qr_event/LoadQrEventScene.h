#pragma once

#include "engine/fsm/State.h"

namespace mirova {

// Leaves for the on-site event scene ("QrEvent"), loaded at the end of the frame. The scene has no
// graph of its own to hand back to: its way out loads the title scene.
class LoadQrEventScene : public engine::State {
public:
    static constexpr const char* SCENE_NAME = "QrEvent";

    void OnStateBegin() override;
};

}  // namespace mirova
