#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationStream.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/HumanPoseHandler.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationPlayableOutput;
class ExpressionTarget;

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

// Applies animation to the object it sits on: a humanoid avatar's pose, root
// motion, expression weights and generic channels by path. Its controller
// (optional) is a small state machine driven by named parameters; graph
// outputs that target the animator are layered over it in the order the
// graphs were made.
class Animator : public Component {
public:
    Animator();

    void SetAvatar(Avatar* avatar);
    Avatar* GetAvatar() const { return avatar_.Get(); }
    bool IsHuman() const { return avatar_.Get() != nullptr; }
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    HumanPoseHandler* GetPoseHandler() { return handler_ ? &*handler_ : nullptr; }

    void SetController(AnimatorController* controller);
    AnimatorController* GetController() const { return controller_.Get(); }

    bool applyRootMotion = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    float speed = 1;

    // Parameters of the controller; an unknown name is logged and ignored.
    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // The controller's current state ("" without a controller).
    std::string CurrentStateName() const;
    bool IsInTransition() const { return next_ >= 0; }

    void SetExpressionTarget(ExpressionTarget* target) { expressionTarget_ = target; }
    ExpressionTarget* GetExpressionTarget() const { return expressionTarget_; }
    // How generic blend-shape channels reach meshes (set by the renderer's module).
    using BlendShapeWriter = std::function<void(Transform&, const std::string& shape, float weight)>;
    static void SetBlendShapeWriter(BlendShapeWriter writer);

    // The stream applied last frame (for tests and tools).
    const AnimationStream& LastStream() const { return stream_; }

    // One frame: the controller, then the outputs, then applies the result.
    void EvaluateFrame(float dt, const std::vector<AnimationPlayableOutput*>& outputs);
    // Writes a stream to the model now.
    void Apply(const AnimationStream& stream);

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float* Param(const std::string& name, AnimatorParameterType type);
    const float* Param(const std::string& name) const;
    void StepController(float dt);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void SampleState(int state, float time, AnimationStream& out) const;

    Ref<Avatar> avatar_;
    std::optional<HumanPoseHandler> handler_;
    Ref<AnimatorController> controller_;
    std::vector<float> params_;
    int state_ = -1;
    float stateTime_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float transitionTime_ = 0;
    float transitionDuration_ = 0;
    ExpressionTarget* expressionTarget_ = nullptr;
    AnimationStream stream_;
    AnimationStream scratch_;
    std::map<std::string, Ref<Transform>> pathCache_;
};

}  // namespace engine
