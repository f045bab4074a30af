#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/fsm/StateSlot.h"

namespace mirova {

// Puts a picture into the movie preview panel: the grabbed one from the
// input slot, or, when the graph hands none, the movie's first picture; next.
class PrepareMoviePreview : public SingleStateBehaviour {
public:
    engine::InputSlot<TextureRef> makedPreviewTexture{this, "makedPreviewTexture"};

    void OnStateBegin() override;

private:
    TextureRef firstPicture_;
};

}  // namespace mirova
