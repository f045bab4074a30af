#pragma once

#include "engine/fsm/State.h"

namespace mirova {

// Fires the error trigger without a queued message, so the error target shows the default
// message (code 1). It has no link.
class CauseErrorForDebug : public engine::State {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
