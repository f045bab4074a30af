#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Stands the character on the saved position again, facing the camera.
class ApplyCharacterVrmARPosition : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
