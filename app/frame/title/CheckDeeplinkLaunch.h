#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// `launchDeeplink` when a sign-in return has arrived (at once, as its stream replays it),
// otherwise `normalLaunch`.
class CheckDeeplinkLaunch : public engine::State {
public:
    engine::StateLink launchDeeplink{this, "launchDeeplink"};
    engine::StateLink normalLaunch{this, "normalLaunch"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable _disposable;
};

}  // namespace mirova
