#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Moves on at once.
class GotoNextState : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
