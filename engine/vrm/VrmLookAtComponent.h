#pragma once

#include "engine/core/Component.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

class Transform;
class Animator;
class VrmExpressions;

// Turns the eyes (bone type) or drives the look expressions (expression
// type) towards a target, from the head plus the model's look-at offset.
// Yaw and pitch are in degrees in the model's rest axes (x right, y up,
// z forward): positive yaw looks to the model's right, positive pitch up.
class VrmLookAtComponent : public Component {
public:
    VrmLookAt settings;
    Ref<Transform> target;

    void Setup(Animator* animator, VrmExpressions* expressions);
    // Applies a direction directly (a target, when set, overrides it each frame).
    void SetYawPitch(float yaw, float pitch);
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }

    void Evaluate();
    void Awake() override;

private:
    void ApplyDirection();
    Ref<Animator> animator_;
    Ref<VrmExpressions> expressions_;
    float yaw_ = 0, pitch_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
