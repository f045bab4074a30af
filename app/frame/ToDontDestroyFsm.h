#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Keeps the graph's object across scene loads, then moves on.
class ToDontDestroyFsm : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
