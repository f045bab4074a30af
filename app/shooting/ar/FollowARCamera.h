#pragma once

#include "engine/core/Component.h"

namespace engine::ar {
class ARCameraManager;
}

namespace mirova {

// Keeps an AR viewport's camera where the device camera is (the AR and QR-event scenes), so the
// character, the poster and the aiming point are seen from the device's view.
class FollowARCamera : public engine::Component {
public:
    engine::Ref<engine::ar::ARCameraManager> arCameraManager;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
    void LateUpdate() override { Update(); }
};

}  // namespace mirova
