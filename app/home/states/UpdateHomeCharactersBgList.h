#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// After a background change: rebuilds the owned-asset list models and refreshes the characters
// panel's background marks (when it has a background list); then moves on.
class UpdateHomeCharactersBgList : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
