/*
 * Starts a grab and leaves only from the generator's callback, which reads the written file's path
 * back; an empty path means failure.
 */
#include "app/shooting/capture/TakeScreenShot.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/ScreenShotGenerator.h"

namespace mirova {

void TakeScreenShot::OnStateBegin() {
    engine::Ref<TakeScreenShot> self(this);
    // The state may be left and entered again before the callback comes; comparing visit numbers
    // drops the late result of an earlier visit.
    const std::uint64_t visit = VisitNumber();
    auto* generator = ScreenShotGenerator::Instance(true);
    generator->Initialize(CaptureScene::ViewportCamera(), [self, visit] {
        if (auto* s = self.Get(); s && s->VisitNumber() == visit) s->ScreenShotSuccess();
    });
    generator->Invoke();
}

void TakeScreenShot::ScreenShotSuccess() {
    auto& data = CameraDataProvider::Instance();
    auto* generator = ScreenShotGenerator::Instance(false);
    const std::string path = generator ? generator->GetPhotoPath() : std::string();
    if (path.empty()) {
        data.photoPath.reset();
        CaptureScene::SendCaptureError();
        // Without a connected link the graph stays in this state.
        if (errorToState.IsConnected()) Transition(errorToState);
        return;
    }
    data.photoPath = MediaPath::InstanceForPhoto(path);
    TransitionNextState();
}

}  // namespace mirova
