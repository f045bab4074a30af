#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Starts the loading overlay and shows it; moves on one frame later, once the overlay is up.
class ShowLoading : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

private:
    engine::Task<> MoveOnNextFrame();
};

}  // namespace mirova
