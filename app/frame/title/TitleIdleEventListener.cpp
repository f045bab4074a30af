/*
 * Ties the main view's three buttons to this state's links on the first visit that finds the view,
 * and puts the logo back to its idle animation on each such visit.
 */
#include "app/frame/title/TitleIdleEventListener.h"

#include "app/frame/title/ListenerState.h"
#include "app/frame/title/TitleCanvasBehaviour.h"

namespace mirova {

void TitleIdleEventListener::OnStateBegin() {
    auto* canvas = TitleCanvasBehaviour::Find("TitleIdleEventListener");
    auto* view = canvas ? canvas->GetTitleMainViewBehaviour() : nullptr;
    if (!view) return;
    // The subscriptions outlast a visit, so binding again would give one push several handlers.
    if (!subscribed_) {
        subscribed_ = true;
        FollowOnPush(view->OnLoginButtonChanged(), *this, &TitleIdleEventListener::loginButtonChanged);
        FollowOnPush(view->OnSupportButtonChanged(), *this, &TitleIdleEventListener::supportButtonChanged);
        FollowOnPush(view->OnTakeoverButtonChanged(), *this, &TitleIdleEventListener::takeoverButtonChanged);
    }
    if (auto* logo = view->GetTitleLogoAnimator()) logo->PlayDefaultAnimation();
}

}  // namespace mirova
