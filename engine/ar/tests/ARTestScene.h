#pragma once

#include <memory>
#include <string>

#include "engine/ar/ARCameraManager.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARPointCloudManager.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/ar/ARSceneDescription.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessApp.h"

namespace engine::ar::testing {

// An AR scene as the app authors it: a session origin with the session, the
// plane manager and the ray-cast manager, and an AR camera with the camera
// manager and the occlusion manager, run on the simulated service.
struct ARTestScene {
    engine::testing::HeadlessApp app;
    SimulatedARProvider* provider = nullptr;
    GameObject* origin = nullptr;
    GameObject* cameraObject = nullptr;
    ARSession* session = nullptr;
    ARPlaneManager* planes = nullptr;
    ARRaycastManager* raycast = nullptr;
    Camera* camera = nullptr;
    ARCameraManager* cameraManager = nullptr;
    AROcclusionManager* occlusion = nullptr;

    // Occlusion measures every texel each frame; only its own tests switch it on.
    explicit ARTestScene(ARSceneDescription scene, bool withOcclusion = false) {
        auto p = std::make_unique<SimulatedARProvider>(std::move(scene));
        provider = p.get();
        ARSystem::Current().SetProvider(std::move(p));
        origin = GameObject::Create("AR Session Origin");
        planes = origin->AddComponent<ARPlaneManager>();
        raycast = origin->AddComponent<ARRaycastManager>();
        cameraObject = GameObject::Create("AR Camera", origin->GetTransform());
        camera = cameraObject->AddComponent<Camera>();
        cameraManager = cameraObject->AddComponent<ARCameraManager>();
        occlusion = cameraObject->AddComponent<AROcclusionManager>();
        occlusion->SetEnabled(withOcclusion);
        session = origin->AddComponent<ARSession>();
    }
    static ARSceneDescription Room() {
        return ARSceneDescription::LoadFile(std::string(MIROVA_TEST_DATA_DIR) + "/room.json");
    }

    // Steps until the session tracks; returns the frames it took.
    int UntilTracking(int maxFrames = 100) {
        int n = 0;
        while (ARSession::State() != ARSessionState::SessionTracking && n < maxFrames) {
            app.StepFrames(1);
            ++n;
        }
        return n;
    }
    // Steps until the simulated tracking frame reaches `frame`.
    void UntilTrackingFrame(long long frame) {
        UntilTracking();
        while (provider->TrackingFrame() < frame) app.StepFrames(1);
    }
};

}  // namespace engine::ar::testing
