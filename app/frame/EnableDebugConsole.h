#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Starts the debug console (it starts only in a development build), then moves on.
class EnableDebugConsole : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
