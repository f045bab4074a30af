#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanMuscles.h"
#include "engine/anim/HumanPoseHandler.h"
#include "engine/core/Component.h"

namespace mirova {

// Copies a humanoid pose from one animated body (the source) to another (the
// target) through the muscle space, smoothed over time, by body region: the
// root (body position and rotation), the upper body with the arms, the hands
// and the legs, each switched on its own. Runs after each frame's animation.
class MotionTransfer : public engine::Component {
public:
    // A humanoid pose in muscle space: body position (in hips heights), body rotation and the 95 muscles.
    struct Pose {
        glm::vec3 bodyPosition{0.0f};
        glm::quat bodyRotation{1, 0, 0, 0};
        engine::HumanMuscleArray muscles{};
    };

    static constexpr int upperBodyMinIndex = 0;
    static constexpr int upperBodyMaxIndex = 20;
    static constexpr int lowerBodyMinIndex = 21;
    static constexpr int lowerBodyMaxIndex = 36;
    static constexpr int armMinIndex = 37;
    static constexpr int armMaxIndex = 54;
    static constexpr int fingerPoseMinIndex = 55;
    static constexpr int fingerPoseMaxIndex = 94;

    engine::Animator* MotionAnimator() const { return m_MotionAnimator.Get(); }
    void SetMotionAnimator(engine::Animator* a) { m_MotionAnimator = a; }
    engine::Animator* SetAnimator() const { return m_SetAnimator.Get(); }
    void SetSetAnimator(engine::Animator* a) { m_SetAnimator = a; }
    bool TransferRootPose() const { return m_TransferRootPose; }
    void SetTransferRootPose(bool v) { m_TransferRootPose = v; }
    bool TransferHandPose() const { return m_TransferHandPose; }
    void SetTransferHandPose(bool v) { m_TransferHandPose = v; }
    bool TransferUpperBody() const { return m_TransferUpperBody; }
    void SetTransferUpperBody(bool v) { m_TransferUpperBody = v; }
    bool TransferLowerBody() const { return m_TransferLowerBody; }
    void SetTransferLowerBody(bool v) { m_TransferLowerBody = v; }
    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool v) { m_IsActive = v; }
    bool IsPaused() const { return m_Pause; }

    // Takes the animators (its own object's when a side is unset), makes the
    // pose handlers and starts transferring. Without both animators nothing starts.
    void Init();
    void Pause() { m_Pause = true; }
    // Unpauses; or pauses and puts the target's muscles to zero.
    void TogglePause();
    // One smoothed step (the late step of every frame).
    void UpdateMotionLerp();
    // The same step with the root copied unsmoothed.
    void UpdateMotion();

    void Start() override;
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Reads a body's pose in muscle space (false without an avatar).
    static bool ReadPose(engine::Animator& animator, Pose& pose);

private:
    struct Handler {
        engine::Ref<engine::Avatar> avatar;
        engine::Ref<engine::Transform> root;
        std::unique_ptr<engine::HumanPoseHandler> handler;
        bool Valid() const { return handler && avatar && root; }
    };
    static bool MakeHandler(engine::Animator* animator, Handler& out);
    static void Read(const Handler& h, Pose& pose);
    static void Write(Handler& h, const Pose& pose);
    void Step(bool smoothRoot);
    void TransferPose(int min, int max);
    float Factor() const;

    engine::Ref<engine::Animator> m_MotionAnimator;
    engine::Ref<engine::Animator> m_SetAnimator;
    bool m_TransferRootPose = true;
    bool m_TransferHandPose = true;
    bool m_TransferUpperBody = true;
    bool m_TransferLowerBody = true;
    Handler getHandler;
    Handler setHandler;
    Pose getPose;
    Pose setPose;
    std::vector<float> muscles;
    bool m_Pause = false;
    bool m_IsActive = false;
    bool m_PlayOnAwake = true;
    float lerpFactor = 35;
};

}  // namespace mirova
