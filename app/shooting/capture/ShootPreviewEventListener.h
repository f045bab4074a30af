#pragma once

#include "engine/fsm/State.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the photo preview's buttons while it is the running state:
// close follows MainButtonChanged, share ShareButtonChanged.
class ShootPreviewEventListener : public engine::State {
public:
    engine::StateLink MainButtonChanged{this, "MainButtonChanged"};
    engine::StateLink ShareButtonChanged{this, "ShareButtonChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable subscriptions_;
};

}  // namespace mirova
