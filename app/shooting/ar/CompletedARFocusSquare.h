#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Hides the focus square once the character stands.
class CompletedARFocusSquare : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
