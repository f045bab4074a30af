/*
 * Moves a humanoid pose between two animators through muscle values. Init makes a pose handler for
 * each side and activates the component; from then on each LateUpdate reads both bodies, blends
 * the switched-on regions of getPose into setPose, and writes setPose back to the target. Since
 * setPose is read anew in every step, regions that are switched off keep the target's own current
 * values.
 */
#include "app/characters/rig/MotionTransfer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace mirova {

void MotionTransfer::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_MotionAnimator", m_MotionAnimator);
    v.Field("m_SetAnimator", m_SetAnimator);
    v.Field("m_TransferRootPose", m_TransferRootPose);
    v.Field("m_TransferHandPose", m_TransferHandPose);
    v.Field("m_TransferUpperBody", m_TransferUpperBody);
    v.Field("m_TransferLowerBody", m_TransferLowerBody);
    v.Field("m_PlayOnAwake", m_PlayOnAwake);
    v.Field("lerpFactor", lerpFactor);
}

// Returns false and leaves out untouched when there is no animator or it has no avatar.
bool MotionTransfer::MakeHandler(engine::Animator* animator, Handler& out) {
    engine::Avatar* avatar = animator ? animator->GetAvatar() : nullptr;
    if (!avatar) return false;
    // The avatar and root are kept beside the handler so that Valid() can tell when either is
    // gone.
    out.avatar = avatar;
    out.root = animator->GetTransform();
    out.handler = std::make_unique<engine::HumanPoseHandler>(*avatar, animator->GetTransform());
    return true;
}

void MotionTransfer::Read(const Handler& h, Pose& pose) {
    engine::HumanPose hp;
    h.handler->GetHumanPose(hp);
    pose.bodyPosition = hp.bodyPosition;
    pose.bodyRotation = hp.bodyRotation;
    engine::HumanMuscles::FromPose(hp, pose.muscles);
}

void MotionTransfer::Write(Handler& h, const Pose& pose) {
    engine::HumanPose hp;
    h.handler->GetHumanPose(hp);  // bones the muscles do not cover keep their rotations
    engine::HumanMuscles::ToPose(pose.muscles, hp);
    hp.bodyPosition = pose.bodyPosition;
    hp.bodyRotation = pose.bodyRotation;
    h.handler->SetHumanPose(hp);
}

// Uses a temporary handler, so it works without Init and leaves any running transfer alone.
bool MotionTransfer::ReadPose(engine::Animator& animator, Pose& pose) {
    Handler h;
    if (!MakeHandler(&animator, h)) return false;
    Read(h, pose);
    return true;
}

void MotionTransfer::Start() {
    if (m_PlayOnAwake) Init();
}

void MotionTransfer::Init() {
    if (!m_MotionAnimator) m_MotionAnimator = GetGameObject()->GetComponent<engine::Animator>();
    if (!m_SetAnimator) m_SetAnimator = GetGameObject()->GetComponent<engine::Animator>();
    if (!m_MotionAnimator || !m_SetAnimator) return;
    // On failure m_IsActive is not set, so a component that was inactive stays so and Step keeps
    // returning early.
    if (!MakeHandler(m_MotionAnimator.Get(), getHandler) || !MakeHandler(m_SetAnimator.Get(), setHandler)) return;
    Read(setHandler, setPose);
    muscles.assign(setPose.muscles.size(), 0.0f);
    m_Pause = false;
    m_IsActive = true;
}

void MotionTransfer::TogglePause() {
    if (m_Pause) {
        m_Pause = false;
        return;
    }
    m_Pause = true;
    // Without a usable target handler the pause still holds, but no pose is written.
    if (!setHandler.Valid()) return;
    muscles.assign(setPose.muscles.size(), 0.0f);
    for (std::size_t i = 0; i < muscles.size(); ++i) setPose.muscles[i] = muscles[i];
    // Written at once because Step does nothing while paused. Only the muscles are zeroed; body
    // position and rotation are those last held in setPose.
    Write(setHandler, setPose);
}

void MotionTransfer::LateUpdate() {
    UpdateMotionLerp();
}

void MotionTransfer::UpdateMotionLerp() {
    Step(true);
}

void MotionTransfer::UpdateMotion() {
    Step(false);
}

float MotionTransfer::Factor() const {
    // The share of the remaining gap closed in one step. With lerpFactor 35, a frame of 1/60 s
    // gives about 0.58, while 1/30 s gives 1.17, clamped to 1 so the pose cannot overshoot the
    // source.
    return engine::Clamp01(engine::Time::DeltaTime() * lerpFactor);
}

void MotionTransfer::Step(bool smoothRoot) {
    if (!m_IsActive || m_Pause) return;
    // Handlers may be absent when SetIsActive was used without Init, or invalid once an avatar or
    // root is gone, so they are made again on demand.
    if (!getHandler.Valid() && !MakeHandler(m_MotionAnimator.Get(), getHandler)) return;
    if (!setHandler.Valid() && !MakeHandler(m_SetAnimator.Get(), setHandler)) return;
    Read(getHandler, getPose);
    Read(setHandler, setPose);
    if (m_TransferRootPose) {
        if (smoothRoot) {
            const float t = Factor();
            setPose.bodyPosition = setPose.bodyPosition + (getPose.bodyPosition - setPose.bodyPosition) * t;
            setPose.bodyRotation = engine::Nlerp(setPose.bodyRotation, getPose.bodyRotation, t);
        } else {
            setPose.bodyPosition = getPose.bodyPosition;
            setPose.bodyRotation = getPose.bodyRotation;
        }
    }
    if (m_TransferUpperBody) {
        // The arms are a separate range because the leg muscles, 21 to 36, lie between them and
        // the trunk. With every region on, the ranges cover indices 0 to 94 once each.
        TransferPose(upperBodyMinIndex, upperBodyMaxIndex);
        TransferPose(armMinIndex, armMaxIndex);
    }
    if (m_TransferHandPose) TransferPose(fingerPoseMinIndex, fingerPoseMaxIndex);
    if (m_TransferLowerBody) TransferPose(lowerBodyMinIndex, lowerBodyMaxIndex);
    Write(setHandler, setPose);
}

void MotionTransfer::TransferPose(int min, int max) {
    const float t = Factor();
    // Both ends are inclusive, and max must stay below the size of the muscle array.
    for (int i = min; i <= max; ++i) {
        const auto k = static_cast<std::size_t>(i);
        setPose.muscles[k] = setPose.muscles[k] + (getPose.muscles[k] - setPose.muscles[k]) * t;
    }
}

}  // namespace mirova
