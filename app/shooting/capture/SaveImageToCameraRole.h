#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Saves the grabbed picture into the gallery; next when the gallery took
// it, errorToState when not.
class SaveImageToCameraRole : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};
    engine::InputSlot<TextureRef> makedPreviewTexture{this, "makedPreviewTexture"};

    void OnStateBegin() override;
};

}  // namespace mirova
