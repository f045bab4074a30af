/*
 * Starts a gallery save of the kept movie and polls its task on each update until it completes.
 * While errorToState is refused, errorPending_ makes later updates ask again instead of looking at
 * the task, which is already reset.
 */
#include "app/shooting/capture/SaveMovie.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaSaveToCamerarole.h"

namespace mirova {

void SaveMovie::OnStateBegin() {
    errorPending_ = false;
    task_ = MediaSaveToCamerarole(CameraDataProvider::Instance().moviePath).Invoke();
}

void SaveMovie::OnStateUpdate() {
    SingleStateBehaviour::OnStateUpdate();
    if (errorPending_) {
        errorPending_ = !Transition(errorToState);
        return;
    }
    if (!task_ || !task_->IsCompleted()) return;
    // IsFaulted is tested first, so Result is not read from a failed task.
    const bool saved = !task_->IsFaulted() && task_->Result();
    task_.reset();
    if (!saved && errorToState.IsConnected()) {
        errorPending_ = !Transition(errorToState);
        return;
    }
    if (saved)
        if (auto* navigator = CaptureScene::Navigator()) navigator->GotoMovieSaved();
    TransitionNextState();
}

}  // namespace mirova
