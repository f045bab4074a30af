/*
 * Connects the device camera of the AR provider with the engine object this component sits on.
 * While enabled it is a listener of the ARSystem, and each tracked frame moves the object and is
 * then announced to subscribers. Picture and focus calls go straight to the current provider and
 * cope with a missing system or provider.
 */
#include "engine/ar/ARCameraManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine::ar {

bool ARCameraManager::TryAcquireLatestCpuImage(ARCpuImage& out) {
    auto* system = ARSystem::CurrentOrNull();
    if (!system || !system->Provider() || !IsActiveAndEnabled()) return false;
    return system->Provider()->TryAcquireCameraImage(out);
}

void ARCameraManager::SetAutoFocusRequested(bool on) {
    // The wish is kept even without a provider; OnEnable passes it on.
    autoFocusRequested = on;
    if (auto* system = ARSystem::CurrentOrNull(); system && system->Provider())
        system->Provider()->SetAutoFocusRequested(on);
}

bool ARCameraManager::AutoFocusEnabled() const {
    auto* system = ARSystem::CurrentOrNull();
    return system && system->Provider() && system->Provider()->AutoFocusEnabled();
}

Camera* ARCameraManager::GetCamera() const {
    return GetGameObject()->GetComponent<Camera>();
}

void ARCameraManager::OnEnable() {
    auto& system = ARSystem::Current();
    system.AddListener(this, ARSystem::kCameraOrder);
    if (system.Provider()) system.Provider()->SetAutoFocusRequested(autoFocusRequested);
}

void ARCameraManager::OnDisable() {
    // The system may already be gone, and then there is no list to leave.
    if (auto* system = ARSystem::CurrentOrNull()) system->RemoveListener(this);
}

void ARCameraManager::VisitFields(FieldVisitor& v) {
    v.Field("drivePose", drivePose);
    v.Field("autoFocusRequested", autoFocusRequested);
}

void ARCameraManager::OnARFrame(ARProvider& provider) {
    // Without tracking, the object, the last light estimate and the subscribers are left alone.
    if (provider.State() != ARSessionState::SessionTracking) return;
    if (drivePose) {
        Pose pose = provider.CameraPose();
        // The object moves before the event goes out, so subscribers see it at this frame's pose.
        GetTransform()->SetPositionAndRotation(pose.position, pose.rotation);
    }
    ARCameraFrameEventArgs args;
    args.lightEstimation = provider.LightEstimation();
    args.timestampSeconds = Time::UnscaledTime();
    args.frame = provider.TrackingFrame();
    // Stored before notifying, so a subscriber that calls CurrentLightEstimation gets this frame's
    // value.
    lastLight_ = args.lightEstimation;
    frameReceived_.OnNext(args);
}

}  // namespace engine::ar
