#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Plays the touch clip on the current viewport's character and moves on.
class PlayTouchAnimation : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
