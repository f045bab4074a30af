/*
 * Turns presses on the help panel into transitions. Begin drops old subscriptions, looks the
 * canvas up again and subscribes to whichever of the two sources exist. With no canvas it logs a
 * warning and makes no subscriptions.
 */
#include "app/home/states/HelpIdleListener.h"

#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewHelp.h"
#include "app/ui/ViewWithCloseButton.h"
#include "engine/core/Log.h"

namespace mirova {

void HelpIdleListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    // Without a registered panel there is no close subscription: the other links lead out.
    if (auto* panel = canvas->GetActiveCloseButton())
        subscriptions.Add(
            panel->OnCloseButtonChanged().Subscribe(FollowLink(this, &HelpIdleListener::closeButtonChanged)));
    if (auto* help = canvas->GetHomeViewHelp()) {
        // The handler outlives this call, so it holds a Ref and does nothing once the state is
        // gone. It stores the row before the transition, so the state behind the link finds it
        // already set.
        engine::Ref<HelpIdleListener> self(this);
        subscriptions.Add(help->OnSubContentButtonChanged().Subscribe(
            [self](const std::shared_ptr<HelpSubContentData>& row) {
                auto* s = self.Get();
                if (!s) return;
                s->selectedStoreItem.Set(row);
                s->Transition(s->helpDetailSelected);
            }));
    }
}

void HelpIdleListener::OnStateEnd() {
    subscriptions.Clear();
}

void HelpIdleListener::TransitionCloseButtonChanged() {
    Transition(closeButtonChanged);
}

}  // namespace mirova
