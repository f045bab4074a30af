/*
 * Links the takeover view's button stream to this state's outgoing transition.
 */
#include "app/frame/title/TitleTakeoverEventListener.h"

#include "app/frame/title/ListenerState.h"
#include "app/frame/title/TitleCanvasBehaviour.h"

namespace mirova {

void TitleTakeoverEventListener::OnStateBegin() {
    auto* canvas = TitleCanvasBehaviour::Find("TitleTakeoverEventListener");
    auto* view = canvas ? canvas->GetTitleTakeoverViewBehaviour() : nullptr;
    // Subscribes once across repeated entries; when the view is missing, the flag stays unset for
    // another attempt.
    if (!view || subscribed_) return;
    subscribed_ = true;
    FollowOnPush(view->OnMainButtonChanged(), *this, &TitleTakeoverEventListener::MainButtonChanged);
}

}  // namespace mirova
