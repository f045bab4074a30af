/*
 * Starts a gallery save of the photo file and polls its task in OnStateUpdate. A fault or a false
 * result asks for errorToState, again on each update while it is refused.
 */
#include "app/shooting/capture/SaveScreenShot.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/MediaSaveToCamerarole.h"

namespace mirova {

void SaveScreenShot::OnStateBegin() {
    errorPending_ = false;
    task_ = MediaSaveToCamerarole(CameraDataProvider::Instance().photoPath).Invoke();
}

void SaveScreenShot::OnStateUpdate() {
    SingleStateBehaviour::OnStateUpdate();
    if (errorPending_) {
        errorPending_ = !Transition(errorToState);
        return;
    }
    if (!task_ || !task_->IsCompleted()) return;
    const bool saved = !task_->IsFaulted() && task_->Result();
    // Dropped before any transition, so a further update cannot handle the same result twice.
    task_.reset();
    if (!saved) {
        errorPending_ = !Transition(errorToState);
        return;
    }
    if (auto* navigator = CaptureScene::Navigator()) navigator->GotoPhotoSaved();
    TransitionNextState();
}

}  // namespace mirova
