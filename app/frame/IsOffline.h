#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// Follows the true link when the app is offline.
class IsOffline : public BoolStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
