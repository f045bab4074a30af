#include "app/home/states/SettingIdleListener.h"

#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/ui/ViewWithCloseButton.h"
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
            Follower(this, &SettingIdleListener::SoundAndVoiceChanged)));
    // Without a registered panel there is no close subscription: the other links lead out.
    if (auto* panel = canvas->GetActiveCloseButton())
        subscriptions.Add(panel->OnCloseButtonChanged().Subscribe(
            Follower(this, &SettingIdleListener::closeButtonChanged)));
}

void SettingIdleListener::OnStateEnd() {
    subscriptions.Clear();
}

void SettingIdleListener::TransitionCloseButtonChanged() {
    Transition(closeButtonChanged);
}

}  // namespace mirova
