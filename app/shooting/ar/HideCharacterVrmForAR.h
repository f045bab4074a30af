#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Hides the character and brings back the plane-detection panel ("PositionReset").
class HideCharacterVrmForAR : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
