#pragma once

#include "app/frame/GotoNextState.h"

namespace mirova {

// Stores what the settings panel shows: the sound-and-voice volume and the two occlusion choices,
// each saved at once.
class ApplySystemSettings : public GotoNextState {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
