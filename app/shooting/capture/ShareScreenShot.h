#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Hands the grabbed picture to the share sheet with the displayed
// character's hashtag; next at once.
class ShareScreenShot : public SingleStateBehaviour {
public:
    engine::InputSlot<TextureRef> makedPreviewTexture{this, "makedPreviewTexture"};

    void OnStateBegin() override;
};

}  // namespace mirova
