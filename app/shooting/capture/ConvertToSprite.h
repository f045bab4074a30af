#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Reads the frame-recorder photo back into a sprite kept in CameraDataProvider; next.
class ConvertToSprite : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
