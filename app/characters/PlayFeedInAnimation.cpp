/*
 * Starts the feed-in clip, then waits and shows the camera in a detached coroutine, so the state's
 * start call returns without waiting for it.
 */
#include "app/characters/PlayFeedInAnimation.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

void PlayFeedInAnimation::OnStateBegin() { Run(engine::Ref<PlayFeedInAnimation>(this)).Forget(); }

engine::Task<> PlayFeedInAnimation::Run(engine::Ref<PlayFeedInAnimation> self) {
    auto& display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay;
    if (auto* viewport = display.Get()) {
        if (auto* character = viewport->GetCharacterVrm()) character->PlayFeedInAnimation();
    }
    co_await engine::DelaySeconds(kShowCameraDelaySeconds);
    // The viewport is read again, since it can change or vanish during the wait.
    if (auto* viewport = display.Get()) viewport->ShowCamera();
    if (auto* state = self.Get()) state->TransitionNextState();
}

}  // namespace mirova
