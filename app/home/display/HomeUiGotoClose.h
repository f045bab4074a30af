#pragma once

#include "app/frame/GotoNextState.h"

namespace mirova {

// Sends "Close" (the top popup goes), then moves on.
class HomeUiGotoClose : public GotoNextState {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
