#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the photo preview ("ShootPreview"); next.
class ShowShootPreview : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
