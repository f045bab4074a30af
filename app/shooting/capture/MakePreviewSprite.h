#pragma once

#include "app/frame/InterfaceRef.h"
#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/IBlackOutUi.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Grabs the screen without the UI: hides the canvas's UI, reads the drawn
// frame at the end of the frame (RGB, screen size), shows the UI again and
// hands the picture on. Refused (errorToState, nothing grabbed) while the
// black-out view disallows capture; a frame that cannot be read goes there too.
class MakePreviewSprite : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};
    engine::OutputSlot<TextureRef> previewTexture{this, "previewTexture"};

    void OnStateBegin() override;

private:
    void Grabbed(engine::Texture* texture);

    InterfaceRef<IBlackOutUi> _blackOutUi;
    // The previous grab, released when the next one replaces it.
    TextureRef lastTexture_;
};

}  // namespace mirova
