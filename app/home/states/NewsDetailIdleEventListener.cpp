/*
 * Ties the news detail panel's close button to the graph: entry subscribes and exit drops the
 * subscription.
 */
#include "app/home/states/NewsDetailIdleEventListener.h"

#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewNewsDetail.h"
#include "engine/core/Log.h"

namespace mirova {

void NewsDetailIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    // Entry starts from an empty set, so one press cannot reach a leftover subscription as well.
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    // Without a canvas nothing is subscribed, so this listener has no press to follow and the
    // state stays current.
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    if (auto* detail = canvas->GetHomeViewNewsDetail())
        subscriptions.Add(detail->OnCloseButtonChanged().Subscribe(
            FollowLink(this, &NewsDetailIdleEventListener::closeSelected)));
}

void NewsDetailIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

}  // namespace mirova
