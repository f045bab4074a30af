#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Forgets the camera data (capture results, drawer choice) before the scene
// is left, then moves on.
class DestroyCameraStatic : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
