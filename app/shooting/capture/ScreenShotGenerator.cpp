/*
 * Takes a photo as a very short recording. Initialize stores the camera and the action and has to
 * come before Invoke, which starts the Record coroutine. Record feeds the cameras into a JPEG
 * sequence, waits for a first committed frame, finishes the folder and sets photoPath before it
 * calls the action.
 */
#include "app/shooting/capture/ScreenShotGenerator.h"

#include <exception>

#include "app/shooting/capture/GenerateShootCameras.h"
#include "engine/core/Log.h"
#include "engine/media/CameraInput.h"
#include "engine/media/JpegSequenceRecorder.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

void ScreenShotGenerator::Initialize(engine::Camera* camera, std::function<void()> action) {
    cameraForScreenShot = engine::Ref<engine::Camera>(camera);
    resultAction = std::move(action);
}

void ScreenShotGenerator::Invoke() {
    Record().Forget();
}

void ScreenShotGenerator::OnDestroy() {
    cameraInput.reset();
}

engine::Task<> ScreenShotGenerator::Record() {
    // The component can be destroyed during a co_await, so self is tested after each one before a
    // member is touched.
    engine::Ref<ScreenShotGenerator> self(this);
    // Cleared first, so the last photo's path is not taken for this one while the recording runs.
    photoPath.clear();
    auto action = resultAction;
    auto* camera = cameraForScreenShot.Get();
    std::shared_ptr<engine::media::JpegSequenceRecorder> recorder;
    if (camera && camera->PixelWidth() > 0 && camera->PixelHeight() > 0) {
        const int w = camera->PixelWidth();
        const int h = camera->PixelHeight();
        recorder = std::make_shared<engine::media::JpegSequenceRecorder>(w, h);
        jpgRecorder = recorder;
        cameraInput = std::make_unique<engine::media::CameraInput>(
            recorder, w, h, GenerateShootCameras::InstanceForScreenShot(camera).GetArray());
        // The feed commits after each frame is drawn; the photo is the first drawn picture.
        for (int i = 0;
             i < kMaxFramesToWait && self.Get() && cameraInput && cameraInput->FramesCommitted() == 0; ++i)
            co_await engine::NextFrame();
        // The wait ends on a committed frame, after 10 frames, or when the component or its input
        // is gone; only a lost component stops the work here.
        if (!self.Get()) co_return;
        if (cameraInput) cameraInput->Dispose();
    } else {
        engine::Log::Error("photo: there is no camera to take the picture with");
    }
    std::string path;
    if (recorder) {
        try {
            const auto folder = co_await recorder->FinishWriting();
            // A folder /tmp/a gives /tmp/a/1, the first frame without its extension.
            path = (folder / "1").string();
        } catch (const std::exception& e) {
            engine::Log::Error("photo: the picture could not be written: {}", e.what());
        }
    }
    if (!self.Get()) co_return;
    // Set before the action runs, so the action can already read GetPhotoPath().
    photoPath = std::move(path);
    cameraInput.reset();
    jpgRecorder.reset();
    if (action) action();
}

}  // namespace mirova
