#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Puts the grabbed picture into the photo preview panel; next.
class PrepareShootPreview : public SingleStateBehaviour {
public:
    engine::InputSlot<TextureRef> makedPreviewTexture{this, "makedPreviewTexture"};

    void OnStateBegin() override;
};

}  // namespace mirova
