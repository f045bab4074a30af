#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// The true link when the device has an identity on the server (anonymous or registered).
class HasAccount : public BoolStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
