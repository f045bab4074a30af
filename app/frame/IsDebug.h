#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// Follows the true link in a development build.
class IsDebug : public BoolStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
