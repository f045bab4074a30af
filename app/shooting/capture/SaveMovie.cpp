#include "app/shooting/capture/SaveMovie.h"

#include "app/frame/ICameraUiNavigator.h"
#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaSaveToCamerarole.h"

namespace mirova {

void SaveMovie::OnStateBegin() {
    task_ = MediaSaveToCamerarole(CameraDataProvider::Instance().moviePath).Invoke();
}

void SaveMovie::OnStateUpdate() {
    SingleStateBehaviour::OnStateUpdate();
    if (!task_ || !task_->IsCompleted()) return;
    const bool saved = !task_->IsFaulted() && task_->Result();
    task_.reset();
    if (saved)
        if (auto* navigator = CaptureScene::Navigator()) navigator->GotoMovieSaved();
    TransitionNextState();
}

}  // namespace mirova
