#pragma once

#include <memory>

#include "app/assets/Character.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Hands the displayed character to the graph (slot currentCharacter) and moves on.
class GetCurrentCharacter : public SingleStateBehaviour {
public:
    engine::OutputSlot<std::shared_ptr<Character>> currentCharacter{this, "currentCharacter"};
    void OnStateBegin() override;
};

}  // namespace mirova
