#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the title screen, then moves on.
class ShowTitleMain : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
