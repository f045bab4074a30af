#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Starts the home character's glide to the character-view place and moves on.
class MoveVrmToCharacterViewPosition : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
