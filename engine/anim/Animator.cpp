/*
 * Turns a controller's state machine and graph outputs into one pose per frame and writes it to
 * the object's hierarchy. EvaluateFrame steps the controller, samples the current state, blends in
 * the next one during a transition, layers the outputs on top and hands the result to Apply.
 * States are indices into the controller's list, with -1 for none, and parameter values sit in an
 * array that runs parallel to the controller's parameters.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ExpressionTarget.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// One writer is shared by all animators. As a local static it is built on first use, so it can be
// set at any point during start-up.
Animator::BlendShapeWriter& Writer() {
    static Animator::BlendShapeWriter w;
    return w;
}
}  // namespace

Animator::Animator() = default;

void Animator::SetBlendShapeWriter(BlendShapeWriter writer) {
    Writer() = std::move(writer);
}

// There is no matching removal: the system holds a Ref and drops it once it has gone empty.
void Animator::Awake() {
    AnimationSystem::Get().AddAnimator(this);
}

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("applyRootMotion", applyRootMotion);
    v.Field("cullingMode", cullingMode);
    v.Field("speed", speed);
    // Reading goes through SetController so that parameters and state are rebuilt for the new
    // controller. If the field is absent, the present controller stays as it is.
    if (v.Reading() && v.Has("controller")) {
        Ref<AnimatorController> c;
        v.Field("controller", c);
        SetController(c.Get());
    } else if (v.Writing()) {
        v.Field("controller", controller_);
    }
}

// The handler binds the avatar to this object's transform, so it is rebuilt for each avatar.
// Without one, GetBoneTransform returns null and Apply skips the humanoid pose.
void Animator::SetAvatar(Avatar* avatar) {
    avatar_ = avatar;
    handler_.reset();
    if (avatar && GetTransform()) handler_.emplace(*avatar, GetTransform());
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!handler_ || bone == HumanBodyBones::LastBone) return nullptr;
    return handler_->GetBoneTransform(bone);
}

// Starts the controller afresh, even when the same one is set again: parameters return to their
// defaults and a running transition is dropped. The transition timers need no reset, because they
// are set when a transition starts and read only while next_ is not -1.
void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    params_.clear();
    state_ = next_ = -1;
    if (!controller) return;
    for (auto& p : controller->parameters) params_.push_back(p.defaultValue);
    state_ = controller->states.empty() ? -1 : controller->defaultState;
    stateTime_ = 0;
}

// Every parameter type is stored as a float, so the type check is what stops a setter from writing
// to a parameter of another kind. The pointer goes into params_ and is valid only until
// SetController refills it.
float* Animator::Param(const std::string& name, AnimatorParameterType type) {
    AnimatorController* c = controller_.Get();
    int i = c ? c->FindParameter(name) : -1;
    // The size check covers a controller that gained parameters after it was set here.
    if (i < 0 || static_cast<size_t>(i) >= params_.size()) {
        Log::Warning("Animator {}: no parameter \"{}\"", GetGameObject() ? GetGameObject()->Name() : "",
                     name);
        return nullptr;
    }
    if (c->parameters[static_cast<size_t>(i)].type != type) {
        Log::Warning("Animator: parameter \"{}\" has another type", name);
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

// The getters' lookup is quiet and ignores the type: GetFloat on a bool gives 0 or 1, and an
// unknown name gives false or 0.
const float* Animator::Param(const std::string& name) const {
    AnimatorController* c = controller_.Get();
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0 || static_cast<size_t>(i) >= params_.size()) return nullptr;
    return &params_[static_cast<size_t>(i)];
}

void Animator::SetBool(const std::string& n, bool v) {
    if (float* p = Param(n, AnimatorParameterType::Bool)) *p = v ? 1.0f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (float* p = Param(n, AnimatorParameterType::Int)) *p = static_cast<float>(v);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (float* p = Param(n, AnimatorParameterType::Float)) *p = v;
}
void Animator::SetTrigger(const std::string& n) {
    if (float* p = Param(n, AnimatorParameterType::Trigger)) *p = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    if (float* p = Param(n, AnimatorParameterType::Trigger)) *p = 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    const float* p = Param(n);
    return p && *p > 0.5f;
}
int Animator::GetInteger(const std::string& n) const {
    const float* p = Param(n);
    // Rounds instead of truncating, so a float parameter of 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(*p)) : 0;
}
float Animator::GetFloat(const std::string& n) const {
    const float* p = Param(n);
    return p ? *p : 0.0f;
}

std::string Animator::CurrentStateName() const {
    AnimatorController* c = controller_.Get();
    if (!c || state_ < 0) return "";
    return c->states[static_cast<size_t>(state_)].name;
}

// All conditions have to hold, so an empty list passes, and a condition on an unknown parameter
// fails. The caller must already have checked that there is a controller.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    AnimatorController* c = controller_.Get();
    for (auto& cond : t.conditions) {
        int i = c->FindParameter(cond.parameter);
        if (i < 0) return false;
        float v = params_[static_cast<size_t>(i)];
        bool ok = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                ok = v > 0.5f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v <= 0.5f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > cond.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < cond.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality allows for float error: 0.50005 equals a threshold of 0.5, while whole
                // numbers still compare as expected.
                ok = std::fabs(v - cond.threshold) < 1e-4f;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = std::fabs(v - cond.threshold) >= 1e-4f;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Advances time and starts or ends at most one transition per call. While a transition runs no
// other is considered, so it can't be interrupted. State times follow each state's own speed, but
// the transition's length doesn't.
void Animator::StepController(float dt) {
    AnimatorController* c = controller_.Get();
    if (!c || state_ < 0) return;
    auto& st = c->states[static_cast<size_t>(state_)];
    stateTime_ += dt * st.speed;
    if (next_ >= 0) {
        nextTime_ += dt * c->states[static_cast<size_t>(next_)].speed;
        transitionTime_ += dt;
        if (transitionTime_ >= transitionDuration_) {
            // The new state keeps the time it built up during the blend, so its clip runs on
            // without a jump.
            state_ = next_;
            stateTime_ = nextTime_;
            next_ = -1;
        }
        return;
    }
    // Transitions from any state come first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& t : c->transitions) {
            // Within a pass the first transition in list order that qualifies wins, so the order
            // of the controller's list is its priority.
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            if (t.from == -1 && t.to == state_) continue;  // any-state transitions don't restart the state
            if (t.exitTime >= 0) {
                const AnimationClip* clip = st.clip.Get();
                // Exit time is measured in clip lengths: 0.75 on a 2 second clip is reached at 1.5
                // seconds. A state without a usable clip counts as 1 second long. State time isn't
                // wrapped, so values above 1 wait for later loops.
                float len = clip && clip->length > 0 ? clip->length : 1.0f;
                if (stateTime_ / len < t.exitTime) continue;
            }
            if (!ConditionsHold(t)) continue;
            // Triggers are used up by the transition that takes them.
            for (auto& cond : t.conditions) {
                // The index can't be negative, because ConditionsHold has turned down any
                // transition that names an unknown parameter.
                int i = c->FindParameter(cond.parameter);
                if (c->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
                    params_[static_cast<size_t>(i)] = 0;
            }
            // Without a duration the switch is a cut, and the new state is sampled at 0 in this
            // same frame. Otherwise the blend starts at weight 0, so the next state first shows on
            // a later frame.
            if (t.duration <= 0) {
                state_ = t.to;
                stateTime_ = 0;
            } else {
                next_ = t.to;
                nextTime_ = 0;
                transitionTime_ = 0;
                transitionDuration_ = t.duration;
            }
            return;
        }
}

void Animator::SampleState(int state, float time, AnimationStream& out) const {
    out.Clear();
    AnimatorController* c = controller_.Get();
    if (!c || state < 0) return;
    const AnimationClip* clip = c->states[static_cast<size_t>(state)].clip.Get();
    if (!clip) return;
    // State time runs on past the clip's end, so it is mapped back here. Once and ClampForever
    // both hold the last frame.
    float t = time;
    if (clip->length > 0)
        t = clip->wrapMode == ClipWrapMode::Loop ? std::fmod(time, clip->length)
                                                 : std::min(time, clip->length);
    clip->Sample(t, out);
}

void Animator::EvaluateFrame(float dt, const std::vector<AnimationPlayableOutput*>& outputs) {
    // The speed scales only the controller, since the graphs feeding the outputs were advanced
    // beforehand with the system's own delta.
    dt *= speed;
    stream_.Clear();
    if (controller_) {
        StepController(dt);
        SampleState(state_, stateTime_, stream_);
        if (next_ >= 0) {
            SampleState(next_, nextTime_, scratch_);
            float w = transitionDuration_ > 0 ? std::min(1.0f, transitionTime_ / transitionDuration_) : 1.0f;
            stream_.BlendOver(scratch_, w);
        }
    }
    // Later outputs cover earlier ones and the controller. At weight 1 an output replaces the
    // channels it has, and the others show through. The scratch stream can be reused because each
    // result is blended in before the next is made.
    for (auto* o : outputs) {
        Playable* src = o->source.Get();
        if (!src || o->weight <= 0) continue;
        src->Evaluate(scratch_);
        stream_.BlendOver(scratch_, o->weight);
    }
    Apply(stream_);
}

// Writes the humanoid pose first and generic curves last, so a generic curve that targets a bone
// has the final say.
void Animator::Apply(const AnimationStream& s) {
    Transform* self = GetTransform();
    if (!self) return;
    if (s.hasHuman && handler_) {
        HumanPose pose = s.pose;
        if (applyRootMotion) {
            // The travel moves this object; the hips keep the clip's start position.
            pose.bodyPosition -= s.rootMotionOffset;
            // Travel is in hips heights, so 0.5 with hips at 0.9 becomes 0.45 before it is turned
            // out of this object's space.
            float unit = avatar_->HipsHeight();
            glm::vec3 delta = s.rootMotionDelta * unit;
            self->SetPosition(self->Position() + self->TransformVector(delta));
        }
        handler_->SetHumanPose(pose);
    }
    if (expressionTarget_)
        for (auto& [name, v] : s.expressions) expressionTarget_->SetExpressionWeight(name, v.value.x);
    for (auto& [key, cv] : s.generic) {
        const GenericCurve& c = *cv.first;
        auto it = pathCache_.find(c.path);
        Transform* t = nullptr;
        // An empty entry counts as a miss, so a path that found nothing is searched for again at
        // the next frame and can start to work once its object appears.
        if (it != pathCache_.end() && it->second) {
            t = it->second.Get();
        } else {
            t = c.path.empty() ? self : self->Find(c.path);
            pathCache_[c.path] = t;
        }
        if (!t) continue;
        const glm::vec4& v = cv.second.value;
        switch (c.property) {
            case GenericProperty::LocalPosition:
                t->SetLocalPosition(glm::vec3(v));
                break;
            case GenericProperty::LocalScale:
                t->SetLocalScale(glm::vec3(v));
                break;
            case GenericProperty::LocalRotation:
                t->SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z));
                break;
            case GenericProperty::Active:
                t->GetGameObject()->SetActive(v.x > 0.5f);
                break;
            case GenericProperty::BlendShape:
                // With no writer set, blend shape curves have no effect.
                if (Writer()) Writer()(*t, c.blendShape, v.x);
                break;
        }
    }
}

}  // namespace engine
