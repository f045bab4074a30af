#pragma once

#include <optional>

#include "app/frame/SingleStateBehaviour.h"
#include "engine/fsm/StateLink.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Saves the recorded movie into the gallery. Once the save has completed:
// "MovieSaved" and next when the gallery took it. A failed save goes to
// `errorToState` when the graph connects it (the movie is still there to be
// saved again or shared), else next as well.
class SaveMovie : public SingleStateBehaviour {
public:
    engine::StateLink errorToState{this, "errorToState"};

    void OnStateBegin() override;
    void OnStateUpdate() override;

private:
    std::optional<engine::Task<bool>> task_;
    bool errorPending_ = false;  // the error link was refused this frame; asked again next frame
};

}  // namespace mirova
