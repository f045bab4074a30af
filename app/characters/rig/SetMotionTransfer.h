#pragma once

#include "app/characters/rig/MotionTransfer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace mirova {

// Connects a motion transfer to a tracked skeleton (the source) and the
// loaded character (the target) once both are there, and turns the character
// every frame to face the skeleton. The skeleton and character events come
// from the scene's wiring.
class SetMotionTransfer : public engine::Component {
public:
    engine::Ref<engine::Animator> setMotionAnimator;
    engine::Ref<MotionTransfer> motionTransfer;

    void OnLoadedCharacter(engine::Animator* animator);
    void OnAddSkeleton(engine::Animator* motionAnimator);
    // A null animator disconnects the skeleton: the transfer pauses and the facing stops.
    void OnRemoveSkeleton(engine::Animator* animator);

    bool IsInit() const { return isInit; }
    engine::Animator* GetMotionAnimator() const { return motionAnimator.Get(); }

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ActivateMotionTransfer();
    void ConnectWhenBothExist();

    bool isInit = false;
    engine::Ref<engine::Animator> motionAnimator;
    glm::vec3 initialPos{0.0f};
    glm::quat initialRot{1, 0, 0, 0};
};

}  // namespace mirova
