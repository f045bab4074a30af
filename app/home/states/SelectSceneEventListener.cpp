/*
 * Turns the scene selector's three button streams into state transitions while the state is
 * current. OnStateBegin fills the subscription set and OnStateEnd empties it.
 */
#include "app/home/states/SelectSceneEventListener.h"

#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "engine/core/Log.h"

namespace mirova {

void SelectSceneEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    // Cleared before the early return below, so a begin without a canvas leaves no earlier
    // subscriptions behind.
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    if (auto* selector = canvas->GetHomeViewSelectScene()) {
        subscriptions.Add(selector->OnArButtonPushed().Subscribe(
            FollowLink(this, &SelectSceneEventListener::arSceneChanged)));
        subscriptions.Add(selector->OnCameraButtonPushed().Subscribe(
            FollowLink(this, &SelectSceneEventListener::cameraSceneChanged)));
        subscriptions.Add(selector->OnCloseButtonPushed().Subscribe(
            FollowLink(this, &SelectSceneEventListener::closeChanged)));
    }
}

void SelectSceneEventListener::OnStateEnd() {
    subscriptions.Clear();
}

}  // namespace mirova
