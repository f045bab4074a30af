#pragma once

#include "app/shooting/ar/IBlackOutLogic.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace mirova {

// Forbids a camera pointed more than limitAngle degrees above the horizon.
class CheckAngleForTransform : public IBlackOutLogic {
public:
    CheckAngleForTransform(engine::Transform* cameraTransform, float limitAngle);

    engine::Ref<engine::Transform> cameraTransform;
    float limitAngle;
    float angle = 0.0f;  // degrees above the horizon at the last check

    bool Check() override;
};

}  // namespace mirova
