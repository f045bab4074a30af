/*
 * Maps four buttons of the movie preview to four links of the graph. The subscriptions are made
 * when the state begins and dropped when it ends, so a press moves the graph only in between.
 */
#include "app/shooting/capture/MovieShootPreviewEventListener.h"

#include "app/shooting/CameraMovieShootPreview.h"
#include "app/shooting/capture/CaptureScene.h"
#include "engine/core/Log.h"

namespace mirova {

void MovieShootPreviewEventListener::OnStateBegin() {
    subscriptions_.Clear();
    auto* panel = CaptureScene::MovieShootPreview();
    if (!panel) {
        engine::Log::Error("preview: the scene has no movie preview to listen to");
        return;
    }
    engine::Ref<MovieShootPreviewEventListener> self(this);
    // Builds a handler from a pointer to member, so the link is looked up on the state at press
    // time; if the Ref yields no state, the press is ignored.
    auto follow = [self](engine::StateLink MovieShootPreviewEventListener::*link) {
        return [self, link](const bool&) {
            if (auto* s = self.Get()) s->Transition(s->*link);
        };
    };
    // The close button follows the link named MainButtonChanged; the other three links carry their
    // button's name.
    subscriptions_.Add(
        panel->OnCloseButtonChanged().Subscribe(follow(&MovieShootPreviewEventListener::MainButtonChanged)));
    subscriptions_.Add(
        panel->OnSaveButtonChanged().Subscribe(follow(&MovieShootPreviewEventListener::SaveButtonChanged)));
    subscriptions_.Add(
        panel->OnShareButtonChanged().Subscribe(follow(&MovieShootPreviewEventListener::ShareButtonChanged)));
    subscriptions_.Add(panel->OnPlaybackButtonChanged().Subscribe(
        follow(&MovieShootPreviewEventListener::PlaybackButtonChanged)));
}

void MovieShootPreviewEventListener::OnStateEnd() {
    subscriptions_.Clear();
}

}  // namespace mirova
