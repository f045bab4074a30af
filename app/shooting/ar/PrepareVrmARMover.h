#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Starts the AR viewport's touch movers with the scene's ray-cast manager:
// a tap puts the character on the tapped floor, a drag turns it.
class PrepareVrmARMover : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
