#include "app/home/states/SelectSceneEventListener.h"

#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewSelectScene.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {
// Follows `link` of the listener while it is still there.
template <class L>
auto Follower(L* listener, engine::StateLink L::*link) {
    engine::Ref<L> self(listener);
    return [self, link](const auto&) {
        if (auto* s = self.Get()) s->Transition(s->*link);
    };
}
}  // namespace

void SelectSceneEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    if (auto* selector = canvas->GetHomeViewSelectScene()) {
        subscriptions.Add(selector->OnArButtonPushed().Subscribe(
            Follower(this, &SelectSceneEventListener::arSceneChanged)));
        subscriptions.Add(selector->OnCameraButtonPushed().Subscribe(
            Follower(this, &SelectSceneEventListener::cameraSceneChanged)));
        subscriptions.Add(selector->OnCloseButtonPushed().Subscribe(
            Follower(this, &SelectSceneEventListener::closeChanged)));
    }
}

void SelectSceneEventListener::OnStateEnd() {
    subscriptions.Clear();
}

}  // namespace mirova
