#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Deletes the frame-recorder photo file; next.
class DeleteScreenShot : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova
