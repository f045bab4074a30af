#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Stands the character on the focus square's selecting point, turned about
// the vertical axis to face the AR camera.
class InitializePositionCharacterVrmForAR : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
