/*
 * Connects the volume view's submit stream and the registered panel's close stream to two links
 * while the state is current. The two subscriptions are independent: either one is made even when
 * the other view is absent.
 */
#include "app/home/states/SettingIdleListener.h"

#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/ui/ViewWithCloseButton.h"
#include "engine/core/Log.h"

namespace mirova {

void SettingIdleListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    if (!canvas) {
        engine::Log::Warning("{}: the home canvas is missing", Label());
        return;
    }
    if (auto* volume = canvas->GetHomeViewVolume())
        subscriptions.Add(volume->OnSubmitButtonPushed().Subscribe(
            FollowLink(this, &SettingIdleListener::SoundAndVoiceChanged)));
    // Without a registered panel there is no close subscription: the other links lead out.
    if (auto* panel = canvas->GetActiveCloseButton())
        subscriptions.Add(panel->OnCloseButtonChanged().Subscribe(
            FollowLink(this, &SettingIdleListener::closeButtonChanged)));
}

void SettingIdleListener::OnStateEnd() {
    subscriptions.Clear();
}

// Follows the same link as the close button, for a caller that wants to leave without a press on
// it.
void SettingIdleListener::TransitionCloseButtonChanged() {
    Transition(closeButtonChanged);
}

}  // namespace mirova
