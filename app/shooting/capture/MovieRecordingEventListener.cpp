/*
 * Turns a notification from the shoot menu's record button into the MovieRecordingChanged
 * transition. The subscription lasts from OnStateBegin to OnStateEnd, so a press outside the state
 * moves nothing.
 */
#include "app/shooting/capture/MovieRecordingEventListener.h"

#include "app/frame/ICameraCanvas.h"
#include "app/shooting/CameraViewShootMenu.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/core/Log.h"

namespace mirova {

void MovieRecordingEventListener::OnStateBegin() {
    subscriptions_.Clear();
    auto* canvas = CaptureScene::Canvas();
    auto* menu = canvas ? canvas->GetCameraViewShootMenu() : nullptr;
    // Without a menu nothing is subscribed, and the record button cannot lead out of this state.
    if (!menu) {
        engine::Log::Error("movie: the scene has no shoot menu to listen to");
        return;
    }
    engine::Ref<MovieRecordingEventListener> self(this);
    subscriptions_.Add(menu->OnMovieRecordingButtonChanged().Subscribe([self](const bool&) {
        if (auto* s = self.Get()) s->Transition(s->MovieRecordingChanged);
    }));
}

void MovieRecordingEventListener::OnStateEnd() {
    subscriptions_.Clear();
}

}  // namespace mirova
