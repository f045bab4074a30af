#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/characters/EMotionControllerStatus.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class AnimationClipPlayable;
class AnimationMixerPlayable;
class PlayableGraph;
}  // namespace engine

namespace mirova {

// The character's body animation: one mixer with the idle clip on input 0 and
// two clip slots on inputs 1 and 2. A new clip is never cut in: what shows
// fades back to idle, then idle fades into the new clip, each fade lasting
// m_PoseTransitionTime with a cubic ease. A clip is held (a pose) or played
// once and faded back to idle (a motion).
class MotionController : public engine::Component {
public:
    enum class BlendMode { Idle = 0, ResetTransition = 1, TargetTransition = 2, TargetMotionPlay = 3, BlendEnd = 4 };

    MotionController();
    ~MotionController() override;

    // Builds the mixer for a freshly loaded model, holding the idle clip.
    void SetAnimator(engine::Animator* animator);
    engine::Animator* Animator() const { return m_Animator.Get(); }
    EMotionControllerStatus GetStatus() const { return m_CurrentStatus; }
    BlendMode GetMode() const { return mode; }
    const engine::AnimationClip* AnimationClip() const { return m_animationClip.Get(); }

    void PlayAnimationForPose(engine::AnimationClip* clip);
    void PlayAnimationForMotion(engine::AnimationClip* clip);
    // onStart runs when the blend from idle towards the clip begins, onEnd when
    // the clip has played to its end; a later request drops both.
    void PlayAnimationForMotion(engine::AnimationClip* clip, std::function<void()> startNoMixAnimationAction,
                                std::function<void()> endNoMixAnimationAction);
    void PlayAnimationForFadeIn(engine::AnimationClip* clip);
    // Blends to the female idle clip, whatever the character's office.
    void PlayIdle();

    static float CubicEaseIn(float t) { return t * t * t; }
    static float CubicEaseOut(float t) {
        const float u = 1 - t;
        return 1 - u * u * u;
    }

    // Read by tests and tools: weights of mixer inputs 0..2, the graph's playable count.
    float GetInputWeight(int input) const;
    int GetPlayableCount() const;
    engine::PlayableGraph* GetGraph() const { return graph.get(); }
    // The clip player on mixer input 1 or 2 (nullptr when the slot is empty).
    engine::AnimationClipPlayable* GetSlotPlayable(int input) const;
    engine::AnimationClipPlayable* GetIdlePlayable() const { return idlePlayable; }
    float GetPoseTransitionTime() const { return m_PoseTransitionTime; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::AnimationClipPlayable* createPlayable(engine::AnimationClip* clip);
    void connectCurrent(engine::AnimationClip* clip);
    void connectTarget(engine::AnimationClip* clip);
    void connectSlot(int index, engine::AnimationClip* clip);
    void reconnectCurrent();
    void disposePlayable(int index);
    void setWeightCurrentToIdle(float idleT);
    void setWeightIdleToTarget(float targetT);
    void mixerSettings(engine::AnimationClip* clip);
    void swapIndex() { std::swap(currentIndex, targetIndex); }
    int currentPlayableIndex() const { return currentIndex + 1; }
    int targetPlayableIndex() const { return targetIndex + 1; }
    void SetSpeeds(double speed);
    void Step(float deltaTime);
    bool DisplayedCharacterIsMan() const;

    std::unique_ptr<engine::PlayableGraph> graph;
    engine::Ref<engine::Animator> m_Animator;
    float m_PoseTransitionTime = 0.375f;
    engine::Ref<engine::AnimationClip> m_Idle;
    engine::Ref<engine::AnimationClip> m_MaleIdle;
    engine::Ref<engine::AnimationClip> m_animationClip;
    engine::AnimationMixerPlayable* mixer = nullptr;
    engine::AnimationClipPlayable* idlePlayable = nullptr;
    int playableOutput = -1;
    std::array<engine::AnimationClipPlayable*, 2> playables{nullptr, nullptr};
    int currentIndex = 0;
    int targetIndex = 1;
    float timer = 0;
    std::function<void()> startNoMixAnimationAction;
    std::function<void()> endNoMixAnimationAction;
    EMotionControllerStatus m_CurrentStatus = EMotionControllerStatus::READY;
    BlendMode mode = BlendMode::Idle;
    bool isPlayMotion = false;
    bool isToIdle = false;
};

}  // namespace mirova
