#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Aims the focus square afresh and starts it in Finding.
class InitializeARFocusSquare : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
