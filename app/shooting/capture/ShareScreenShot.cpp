/*
 * One-shot state that passes the input slot's texture to the share step and leaves at once.
 */
#include "app/shooting/capture/ShareScreenShot.h"

#include "app/shooting/capture/ShareImage.h"

namespace mirova {

void ShareScreenShot::OnStateBegin() {
    ShareImage::Instance(makedPreviewTexture.Get().Get(), CaptureScene::DisplayedCharacter()).Invoke();
    TransitionNextState();
}

}  // namespace mirova
