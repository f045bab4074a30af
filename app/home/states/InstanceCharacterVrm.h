#pragma once

#include <optional>

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Loads the displayed character (the stored costume of the preferred character, else its first
// costume) into the scene's viewport, makes that viewport the current one, and moves on when the
// viewport reports the load.
class InstanceCharacterVrm : public engine::State {
public:
    engine::StateLink nextState{this, "nextState"};

    void OnStateBegin() override;
    void OnStateUpdate() override;
    void OnStateEnd() override;

private:
    std::optional<engine::Disposable> subscription_;
    bool loaded_ = false;
};

}  // namespace mirova
