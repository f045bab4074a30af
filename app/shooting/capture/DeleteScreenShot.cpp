/*
 * Deletes the file that photoPath names, if one is set, and moves on either way; photoPath itself
 * is not cleared here.
 */
#include "app/shooting/capture/DeleteScreenShot.h"

#include "app/shooting/CameraDataProvider.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/ScreenShotDelete.h"

namespace mirova {

void DeleteScreenShot::OnStateBegin() {
    if (const auto& photo = CameraDataProvider::Instance().photoPath)
        ScreenShotDelete(photo->GetRecordingPath()).DeleteScreenShot();
    TransitionNextState();
}

}  // namespace mirova
