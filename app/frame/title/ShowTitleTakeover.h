#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the takeover page, then moves on.
class ShowTitleTakeover : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
