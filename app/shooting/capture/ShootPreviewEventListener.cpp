/*
 * Turns the photo preview's close and share events into transitions. The subscriptions last from
 * OnStateBegin to OnStateEnd, so presses outside that time are not heard.
 */
#include "app/shooting/capture/ShootPreviewEventListener.h"

#include "app/shooting/CameraShootPreview.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/core/Log.h"

namespace mirova {

void ShootPreviewEventListener::OnStateBegin() {
    subscriptions_.Clear();
    auto* panel = CaptureScene::ShootPreview();
    if (!panel) {
        engine::Log::Error("preview: the scene has no photo preview to listen to");
        return;
    }
    // The callbacks check this Ref on every event, so a state that is gone is not touched.
    engine::Ref<ShootPreviewEventListener> self(this);
    subscriptions_.Add(panel->OnCloseButtonChanged().Subscribe([self](const bool&) {
        if (auto* s = self.Get()) s->Transition(s->MainButtonChanged);
    }));
    subscriptions_.Add(panel->OnShareButtonChanged().Subscribe([self](const bool&) {
        if (auto* s = self.Get()) s->Transition(s->ShareButtonChanged);
    }));
}

void ShootPreviewEventListener::OnStateEnd() {
    subscriptions_.Clear();
}

}  // namespace mirova
