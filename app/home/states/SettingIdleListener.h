#pragma once

#include <memory>

#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the settings panel: its submit button follows `SoundAndVoiceChanged`, the close button
// of the panel being waited for follows `closeButtonChanged`. Subscriptions last while the state is
// current.
class SettingIdleListener : public HomeIdleListenerBase {
public:
    engine::StateLink SoundAndVoiceChanged{this, "SoundAndVoiceChanged"};
    engine::StateLink closeButtonChanged{this, "closeButtonChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

    void TransitionCloseButtonChanged();

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
