/*
 * Shows the loading overlay at once but delays the transition by a frame through a detached task.
 */
#include "app/frame/ShowLoading.h"

#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/LoadingCanvases.h"
#include "app/ui/LoadingCanvas.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

void ShowLoading::OnStateBegin() {
    if (auto* overlay = LoadingCanvases::Loading()) overlay->StartAnimation();
    CommonUpperUiNavigator::ShowLoading(true);
    MoveOnNextFrame().Forget();
}

engine::Task<> ShowLoading::MoveOnNextFrame() {
    // The state may be destroyed during the awaited frame, so it is looked up again before the
    // transition is requested.
    engine::Ref<ShowLoading> self(this);
    co_await engine::NextFrame();
    if (auto* alive = self.Get()) alive->TransitionNextState();
}

}  // namespace mirova
