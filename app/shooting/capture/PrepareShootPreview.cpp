/*
 * Passes the slot's picture, null included, to the photo preview panel and moves on, even when the
 * scene has no such panel.
 */
#include "app/shooting/capture/PrepareShootPreview.h"

#include "app/shooting/CameraShootPreview.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareShootPreview::OnStateBegin() {
    if (auto* panel = CaptureScene::ShootPreview())
        panel->SetPreviewImage(makedPreviewTexture.Get().Get());
    else
        engine::Log::Error("preview: the scene has no photo preview");
    TransitionNextState();
}

}  // namespace mirova
