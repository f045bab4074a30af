#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/frame/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/media/CameraInput.h"
#include "engine/media/JpegSequenceRecorder.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Takes a photo through the frame recorder: the main and character cameras
// drawn once more into a JPEG frame folder. Resident: made on first use,
// kept across scene loads.
class ScreenShotGenerator : public SingletonComponent<ScreenShotGenerator> {
public:
    // How many frames Invoke waits for a drawn picture before it gives up.
    static constexpr int kMaxFramesToWait = 10;

    void Initialize(engine::Camera* cameraForScreenShot, std::function<void()> resultAction);
    // Records one drawn frame, then calls the result action (always; with an
    // empty GetPhotoPath() when no picture could be written).
    void Invoke();
    // The frame's file without its ".jpg" (as a photo path is named), or empty.
    const std::string& GetPhotoPath() const { return photoPath; }

    void OnDestroy() override;

private:
    engine::Task<> Record();

    std::shared_ptr<engine::media::JpegSequenceRecorder> jpgRecorder;
    std::unique_ptr<engine::media::CameraInput> cameraInput;
    std::string photoPath;
    engine::Ref<engine::Camera> cameraForScreenShot;
    std::function<void()> resultAction;
};

}  // namespace mirova
