#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Takes a photo through the frame recorder with the viewport's camera. Next
// once the picture is written and kept as the photo path; a picture that
// could not be written leaves no path, sends the common error and follows
// errorToState (when connected).
class TakeScreenShot : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};

    void OnStateBegin() override;
    // The generator's result step.
    void ScreenShotSuccess();
};

}  // namespace mirova
