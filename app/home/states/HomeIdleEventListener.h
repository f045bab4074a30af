#pragma once

#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// The main panel's idle state: the news button follows `newsSelected`; a touch on the character
// plays its touch animation when it is idle (a touch during any other animation is ignored).
// Subscriptions last while the state is current.
class HomeIdleEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink newsSelected{this, "newsSelected"};

    void OnStateBegin() override;
    void OnStateEnd() override;
    static void TouchCharacter();

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
