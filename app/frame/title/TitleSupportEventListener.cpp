/*
 * Connects the support view's streams to this state's links, so a press there moves the graph on.
 */
#include "app/frame/title/TitleSupportEventListener.h"

#include "app/frame/title/ListenerState.h"
#include "app/frame/title/TitleCanvasBehaviour.h"

namespace mirova {

void TitleSupportEventListener::OnStateBegin() {
    auto* canvas = TitleCanvasBehaviour::Find("TitleSupportEventListener");
    auto* view = canvas ? canvas->GetTitleSupportView() : nullptr;
    // Later entries keep the first subscription, or one press would be followed twice. Without a
    // view the flag stays false and the next entry tries again.
    if (!view || subscribed_) return;
    subscribed_ = true;
    FollowOnPush(view->OnBackButtonChanged(), *this, &TitleSupportEventListener::BackButtonChanged);
    FollowOnPush(view->OnInquireButtonChanged(), *this, &TitleSupportEventListener::InquireButtonChanged);
    FollowOnPush(view->OnDeleteCacheButtonChanged(), *this,
                 &TitleSupportEventListener::DeleteCacheButtonChanged);
}

}  // namespace mirova
