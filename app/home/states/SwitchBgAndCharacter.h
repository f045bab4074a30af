#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// A junction after the characters panel's costume/background toggle: passes straight on.
class SwitchBgAndCharacter : public SingleStateBehaviour {
public:
    void OnStateBegin() override { TransitionNextState(); }
};

}  // namespace mirova
