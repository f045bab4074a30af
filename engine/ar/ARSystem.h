#pragma once

#include <memory>
#include <vector>

#include "engine/ar/ARProvider.h"
#include "engine/ar/ARSessionState.h"
#include "engine/rx/Subject.h"

namespace engine::ar {

// A component that reads the AR service once a frame (planes, the camera,
// occlusion). Lower orders run first.
class ARFrameListener {
public:
    virtual ~ARFrameListener() = default;
    virtual void OnARFrame(ARProvider& provider) = 0;
};

// The AR service of the running Application: a per-application service that
// owns the provider and, in the input phase of every frame (order
// ARSystem::kHookOrder, after the touches), advances it and lets the AR
// components read the frame: plane managers first (order 0), point-cloud
// managers (10), then cameras (100), then occlusion (200). Without a
// provider a running session reports Unsupported. Main thread only.
class ARSystem {
public:
    static constexpr int kHookOrder = -50;
    static constexpr int kPlanesOrder = 0;
    static constexpr int kPointCloudsOrder = 10;
    static constexpr int kCameraOrder = 100;
    static constexpr int kOcclusionOrder = 200;

    ARSystem();
    ~ARSystem();
    ARSystem(const ARSystem&) = delete;
    ARSystem& operator=(const ARSystem&) = delete;

    static ARSystem& Current();
    // The running Application's, when it has made one.
    static ARSystem* CurrentOrNull();

    void SetProvider(std::unique_ptr<ARProvider> provider);
    ARProvider* Provider() const { return provider_.get(); }

    ARSessionState State() const;
    // Each change of State(), announced in the frame it happens.
    const Subject<ARSessionState>& StateChanged() const { return stateChanged_; }

    // Enabled sessions; the service tracks while there is at least one.
    void AddSession() { ++sessions_; }
    void RemoveSession() {
        if (sessions_ > 0) --sessions_;
    }
    bool SessionRunning() const { return sessions_ > 0; }
    void RequestAvailabilityCheck();
    void RequestInstall();
    void Reset();

    void AddListener(ARFrameListener* listener, int order);
    void RemoveListener(ARFrameListener* listener);

    // One frame of AR work; the hook calls it.
    void Update();

private:
    struct Entry {
        ARFrameListener* listener;
        int order;
    };
    int hook_ = 0;
    int sessions_ = 0;
    std::unique_ptr<ARProvider> provider_;
    std::vector<Entry> listeners_;
    ARSessionState lastState_ = ARSessionState::None;
    Subject<ARSessionState> stateChanged_;
};

}  // namespace engine::ar
