#pragma once

#include "engine/fsm/State.h"
#include "engine/rx/Disposable.h"

namespace mirova {

// Waits on the shoot menu's record button while recording: a press follows
// MovieRecordingChanged.
class MovieRecordingEventListener : public engine::State {
public:
    engine::StateLink MovieRecordingChanged{this, "MovieRecordingChanged"};

    void OnStateBegin() override;
    void OnStateEnd() override;

private:
    engine::CompositeDisposable subscriptions_;
};

}  // namespace mirova
