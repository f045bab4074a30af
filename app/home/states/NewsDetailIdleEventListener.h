#pragma once

#include <memory>

#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the news detail panel: its close button follows `closeSelected`.
class NewsDetailIdleEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink closeSelected{this, "closeSelected"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
