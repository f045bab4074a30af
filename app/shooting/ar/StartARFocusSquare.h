#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the focus square.
class StartARFocusSquare : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
