/*
 * Links a motion transfer to two animators that arrive by separate events, in either order. Each
 * event stores its animator and tries to connect, which succeeds once the second one is there. The
 * isInit flag then lets Update turn the character, until the skeleton is removed.
 */
#include "app/characters/rig/SetMotionTransfer.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace mirova {

void SetMotionTransfer::VisitFields(engine::FieldVisitor& v) {
    v.Field("setMotionAnimator", setMotionAnimator);
    v.Field("motionTransfer", motionTransfer);
}

void SetMotionTransfer::OnLoadedCharacter(engine::Animator* animator) {
    setMotionAnimator = animator;
    ConnectWhenBothExist();
}

void SetMotionTransfer::OnAddSkeleton(engine::Animator* animator) {
    motionAnimator = animator;
    if (animator) {
        initialPos = animator->GetTransform()->Position();
        initialRot = animator->GetTransform()->Rotation();
    }
    ConnectWhenBothExist();
}

void SetMotionTransfer::OnRemoveSkeleton(engine::Animator* animator) {
    // Stored before the test, so that after a removal a later OnLoadedCharacter finds no old
    // skeleton to connect.
    motionAnimator = animator;
    if (!animator) {
        if (MotionTransfer* t = motionTransfer.Get()) {
            t->SetMotionAnimator(nullptr);
            t->Pause();
        }
        isInit = false;
        return;
    }
    ConnectWhenBothExist();
}

void SetMotionTransfer::ConnectWhenBothExist() {
    if (setMotionAnimator && motionAnimator) ActivateMotionTransfer();
}

void SetMotionTransfer::ActivateMotionTransfer() {
    MotionTransfer* t = motionTransfer.Get();
    if (!t) return;
    t->SetMotionAnimator(motionAnimator.Get());
    t->SetSetAnimator(setMotionAnimator.Get());
    // Init comes after both setters, so it starts with the new pair.
    t->Init();
    isInit = true;
}

// A skeleton turned 30 degrees about y gives the character 210. Only the rotation is written, not
// the position.
void SetMotionTransfer::Update() {
    if (!isInit) return;
    engine::Animator* source = motionAnimator.Get();
    engine::Animator* target = setMotionAnimator.Get();
    if (!source || !target) return;
    // Face to face: the skeleton's turn and half a turn about the vertical.
    target->GetTransform()->SetRotation(source->GetTransform()->Rotation() *
                                        glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

}  // namespace mirova
