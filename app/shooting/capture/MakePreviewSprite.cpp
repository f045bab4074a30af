/*
 * Takes the preview picture in two steps: OnStateBegin hides the UI and requests the grab, and
 * Grabbed later receives the texture and picks the next state.
 */
#include "app/shooting/capture/MakePreviewSprite.h"

#include "app/frame/ICameraCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Texture.h"

namespace mirova {

void MakePreviewSprite::OnStateBegin() {
    // Looked up once and kept; a later entry searches again only if the reference is empty.
    if (!_blackOutUi) {
        if (auto* found = engine::GameObject::FindObjectOfType<IBlackOutUi>()) _blackOutUi.Set(found);
    }
    // Checked before the UI is hidden, so this exit has nothing to restore.
    if (auto* blackOut = _blackOutUi.Get(); blackOut && blackOut->IsCaptureDisallowed()) {
        Transition(errorToState);
        return;
    }
    if (auto* canvas = CaptureScene::Canvas()) canvas->HideUiView();
    engine::Ref<MakePreviewSprite> self(this);
    engine::ScreenCapture::CaptureAtEndOfFrame(
        [self](engine::Texture* texture) {
            if (auto* s = self.Get()) s->Grabbed(texture);
        },
        engine::TextureFormat::RGB8);
}

void MakePreviewSprite::Grabbed(engine::Texture* texture) {
    // Comes before the null check so that the UI returns on the failure path too.
    if (auto* canvas = CaptureScene::Canvas()) canvas->ShowUiView();
    if (!texture) {
        engine::Log::Error("photo: the screen could not be read");
        Transition(errorToState);
        return;
    }
    // This destroys the texture handed out by the previous grab, so a picture from previewTexture
    // must not be used past the next successful one.
    if (auto* previous = lastTexture_.Get()) engine::Destroy(previous);
    lastTexture_ = TextureRef(texture);
    previewTexture.Set(TextureRef(texture));
    TransitionNextState();
}

}  // namespace mirova
