#pragma once

#include "engine/ar/ARCpuImage.h"
#include "engine/ar/ARLightEstimation.h"
#include "engine/ar/ARSystem.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace engine {
class Camera;
}

namespace engine::ar {

// The device camera as seen by the AR service, on the AR camera's object.
// In every tracked frame it moves its object to the camera's pose (when
// `drivePose` is on) and announces the frame with its light estimate.
class ARCameraManager : public Component, public ARFrameListener {
public:
    bool drivePose = true;
    bool autoFocusRequested = true;

    // Every tracked frame while enabled.
    const Subject<ARCameraFrameEventArgs>& FrameReceived() const { return frameReceived_; }
    // The estimate of the last announced frame.
    const ARLightEstimation& CurrentLightEstimation() const { return lastLight_; }

    // The latest camera picture; false while not tracking.
    bool TryAcquireLatestCpuImage(ARCpuImage& out);

    bool AutoFocusRequested() const { return autoFocusRequested; }
    void SetAutoFocusRequested(bool on);
    // Whether the service focuses automatically now.
    bool AutoFocusEnabled() const;

    // The Camera component on the same object (nullptr when there is none).
    Camera* GetCamera() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void OnARFrame(ARProvider& provider) override;

private:
    Subject<ARCameraFrameEventArgs> frameReceived_;
    ARLightEstimation lastLight_;
};

}  // namespace engine::ar
