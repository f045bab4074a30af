#pragma once

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Plays the feed-in clip on the current viewport's character, shows the
// viewport camera 0.3 s (game time) later and moves on.
class PlayFeedInAnimation : public SingleStateBehaviour {
public:
    static constexpr double kShowCameraDelaySeconds = 0.3;
    void OnStateBegin() override;

private:
    static engine::Task<> Run(engine::Ref<PlayFeedInAnimation> self);
};

}  // namespace mirova
