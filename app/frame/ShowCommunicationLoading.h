#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Starts the communication overlay and shows it, then moves on.
class ShowCommunicationLoading : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
