#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Plays the logo's tap animation, then moves on.
class PlayTapAnimation : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
