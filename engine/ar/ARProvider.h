#pragma once

#include <optional>
#include <vector>

#include "engine/ar/ARCpuImage.h"
#include "engine/ar/ARLightEstimation.h"
#include "engine/ar/ARPlaneData.h"
#include "engine/ar/ARPointCloudData.h"
#include "engine/ar/ARSessionState.h"
#include "engine/ar/Pose.h"
#include "engine/render/Ray.h"

namespace engine::ar {

// The device's AR service as the AR components see it. The AR system calls
// Update once a frame, then the components read what it reports for that
// frame. Poses are in world space (the session origin is the world origin).
class ARProvider {
public:
    virtual ~ARProvider() = default;

    // One frame. `sessionRunning`: an enabled session wants tracking.
    virtual void Update(bool sessionRunning) = 0;
    virtual ARSessionState State() const = 0;
    // Asks whether the service is available (the state leaves None).
    virtual void RequestAvailabilityCheck() = 0;
    // Installs or updates the service when the state is NeedsInstall.
    virtual void RequestInstall() = 0;
    // Forgets everything tracked and starts tracking afresh.
    virtual void Reset() = 0;

    // Frames tracked since the session started or was reset.
    virtual long long TrackingFrame() const = 0;
    virtual Pose CameraPose() const = 0;
    // The planes tracked now (kept while tracking pauses, cleared by Reset).
    virtual const std::vector<ARPlaneData>& Planes() const = 0;
    // The feature-point clouds tracked now (none unless the service reports them).
    virtual const std::vector<ARPointCloudData>& PointClouds() const {
        static const std::vector<ARPointCloudData> none;
        return none;
    }
    virtual ARLightEstimation LightEstimation() const = 0;
    // The latest camera picture while tracking; false when there is none.
    virtual bool TryAcquireCameraImage(ARCpuImage& out) = 0;

    // Whether the device can tell people apart in the camera picture.
    virtual bool SupportsHumanSegmentation() const = 0;
    // The distance along `ray` to the first person on it, if any.
    virtual std::optional<float> RaycastPeople(const Ray& ray) const = 0;

    virtual void SetAutoFocusRequested(bool on) { autoFocus_ = on; }
    virtual bool AutoFocusEnabled() const { return autoFocus_ && State() == ARSessionState::SessionTracking; }

private:
    bool autoFocus_ = true;
};

}  // namespace engine::ar
