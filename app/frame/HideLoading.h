#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Hides every loading overlay and stops their animations, then moves on.
class HideLoading : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
