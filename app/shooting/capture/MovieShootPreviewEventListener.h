#pragma once

#include "engine/fsm/State.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the movie preview's buttons while it is the running state.
class MovieShootPreviewEventListener : public engine::State {
public:
    engine::StateLink MainButtonChanged{this, "MainButtonChanged"};
    engine::StateLink SaveButtonChanged{this, "SaveButtonChanged"};
    engine::StateLink ShareButtonChanged{this, "ShareButtonChanged"};
    engine::StateLink PlaybackButtonChanged{this, "PlaybackButtonChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable subscriptions_;
};

}  // namespace mirova
