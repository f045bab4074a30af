#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the support page, then moves on.
class ShowTitleSupport : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
