#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Switches the app to offline mode, then moves on.
class SwitchToOffline : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
