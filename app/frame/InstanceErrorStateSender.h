#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Makes the graph on this state's object the app-wide error target, then moves on.
class InstanceErrorStateSender : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
