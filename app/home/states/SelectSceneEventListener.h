#pragma once

#include <memory>

#include "app/home/display/HomeIdleListenerBase.h"
#include "engine/fsm/StateLink.h"
#include "engine/fsm/StateSlot.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the scene selector: its AR, camera and close streams follow `arSceneChanged`,
// `cameraSceneChanged` and `closeChanged`.
class SelectSceneEventListener : public HomeIdleListenerBase {
public:
    engine::StateLink arSceneChanged{this, "arSceneChanged"};
    engine::StateLink cameraSceneChanged{this, "cameraSceneChanged"};
    engine::StateLink closeChanged{this, "closeChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable subscriptions;
};

}  // namespace mirova
