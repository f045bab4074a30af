#pragma once

#include "app/shooting/ar/IBlackOutLogic.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace mirova {

// Forbids a camera too low against the character's hips and legs: the
// direction from the hips (or an upper leg, or between the upper legs) to
// the camera compared with the hips' down axis (or the leg's direction) by
// a dot product against the model's limits. A limit of -1 switches its test
// off; the hips limit at -1 switches the whole check off.
class CheckDotAngleForTransformPosition : public IBlackOutLogic {
public:
    CheckDotAngleForTransformPosition(engine::Animator* animator, engine::Transform* cameraTransform,
                                      float limitHipDot, float limitLegDot, float limitLegCenterDot);
    ~CheckDotAngleForTransformPosition() override;
    CheckDotAngleForTransformPosition(const CheckDotAngleForTransformPosition&) = delete;
    CheckDotAngleForTransformPosition& operator=(const CheckDotAngleForTransformPosition&) = delete;

    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Animator> animator;
    float limitHipDot = -1;
    float limitLegDot = -1;
    float limitLegCenterDot = -1;
    engine::Ref<engine::Transform> hipRig;
    engine::Ref<engine::Transform> hip;
    engine::Ref<engine::Transform> leftUpperLeg;
    engine::Ref<engine::Transform> leftLowerLeg;
    engine::Ref<engine::Transform> rightUpperLeg;
    engine::Ref<engine::Transform> rightLowerLeg;
    float dot = 0.0f;

    bool Check() override;

private:
    bool bonesLooked_ = false;
};

}  // namespace mirova
