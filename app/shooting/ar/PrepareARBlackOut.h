#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Gives the AR black-out of ARComponents the character the running viewport
// shows. Runs after every load of a character.
class PrepareARBlackOut : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
