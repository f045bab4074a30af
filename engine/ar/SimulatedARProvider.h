#pragma once

#include <optional>

#include "engine/ar/ARProvider.h"
#include "engine/ar/ARSceneDescription.h"

namespace engine::ar {

// An AR service played from a scene description: the availability check and
// session start take their frames, then the camera follows its path and the
// planes, people and light come and go at their frames. Deterministic: the
// same scene and the same frames give the same results.
class SimulatedARProvider : public ARProvider {
public:
    explicit SimulatedARProvider(ARSceneDescription scene);

    void Update(bool sessionRunning) override;
    ARSessionState State() const override { return state_; }
    void RequestAvailabilityCheck() override { checkRequested_ = true; }
    void RequestInstall() override { installRequested_ = true; }
    void Reset() override;

    long long TrackingFrame() const override { return trackingFrame_; }
    Pose CameraPose() const override { return cameraPose_; }
    const std::vector<ARPlaneData>& Planes() const override { return planes_; }
    const std::vector<ARPointCloudData>& PointClouds() const override { return pointClouds_; }
    ARLightEstimation LightEstimation() const override { return light_; }
    bool TryAcquireCameraImage(ARCpuImage& out) override;
    bool SupportsHumanSegmentation() const override { return scene_.humanSegmentation; }
    std::optional<float> RaycastPeople(const Ray& ray) const override;

    const ARSceneDescription& Scene() const { return scene_; }
    // Replaces the camera picture (tests, a QR code held up to the camera).
    void SetCameraImage(ARCpuImage image) { image_ = std::move(image); }
    // Where the camera stands at a tracking frame (the path's interpolation).
    Pose CameraPoseAt(long long frame) const;
    // Sessions started or reset so far; part of every trackable id.
    std::uint64_t Generation() const { return generation_; }

private:
    void Enter(ARSessionState state, int frames);
    void RefreshFrame();
    void BuildCameraImage();

    ARSceneDescription scene_;
    ARSessionState state_ = ARSessionState::None;
    int remaining_ = 0;
    bool checkRequested_ = false;
    bool installRequested_ = false;
    bool trackedOnce_ = false;
    long long trackingFrame_ = 0;
    std::uint64_t generation_ = 1;
    Pose cameraPose_;
    std::vector<ARPlaneData> planes_;
    std::vector<ARPointCloudData> pointClouds_;
    ARLightEstimation light_;
    std::optional<ARCpuImage> image_;
};

}  // namespace engine::ar
