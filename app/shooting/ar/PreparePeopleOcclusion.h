#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Applies the user's people-occlusion setting to the AR camera's occlusion
// manager when the AR scene starts.
class PreparePeopleOcclusion : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
