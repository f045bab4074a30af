#include "app/home/states/NewsDetailIdleEventListener.h"

#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewNewsDetail.h"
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

void NewsDetailIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    if (auto* detail = canvas->GetHomeViewNewsDetail())
        subscriptions.Add(detail->OnCloseButtonChanged().Subscribe(
            Follower(this, &NewsDetailIdleEventListener::closeSelected)));
}

void NewsDetailIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

}  // namespace mirova
