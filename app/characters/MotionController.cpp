/*
 * Blends a model's animation clips as a state machine stepped once per frame. The play calls
 * rearrange the players and set the mode through mixerSettings; Step then moves the weights and
 * changes mode when the timer passes the transition time. The current slot holds what fades out to
 * idle and the target slot what fades in, and the two trade roles instead of moving clips between
 * mixer inputs. Awake builds the graph and SetAnimator the mixer; until the latter has run, the
 * play calls are refused and Step does nothing.
 */
#include "app/characters/MotionController.h"

#include <algorithm>

#include "app/assets/CharacterAssets.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace mirova {

// Defaulted here and not in the header, because destroying the unique_ptr needs the full
// PlayableGraph type, which the header only forward-declares.
MotionController::MotionController() = default;
MotionController::~MotionController() = default;

void MotionController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_Animator", m_Animator);
    v.Field("m_PoseTransitionTime", m_PoseTransitionTime);
    v.Field("m_Idle", m_Idle);
    v.Field("m_MaleIdle", m_MaleIdle);
}

void MotionController::Awake() {
    if (!m_Animator) m_Animator = engine::Ref<engine::Animator>(GetGameObject()->GetComponent<engine::Animator>());
    graph = std::make_unique<engine::PlayableGraph>("MotionController");
    graph->CreateOutput("output", nullptr);
    playableOutput = 0;
}

void MotionController::Start() { m_CurrentStatus = EMotionControllerStatus::READY; }

void MotionController::OnEnable() { SetSpeeds(1); }
void MotionController::OnDisable() { SetSpeeds(0); }

void MotionController::OnDestroy() {
    // The graph owns every player; the pointers go with it.
    mixer = nullptr;
    idlePlayable = nullptr;
    playables = {nullptr, nullptr};
    graph.reset();
}

void MotionController::SetSpeeds(double speed) {
    if (!graph) return;
    if (idlePlayable && graph->IsValid(idlePlayable)) idlePlayable->SetSpeed(speed);
    for (auto* p : playables)
        if (p && graph->IsValid(p)) p->SetSpeed(speed);
}

bool MotionController::DisplayedCharacterIsMan() const {
    const auto& assets = CommonDataProvider::Instance().DisplayCharacterAssets();
    if (!assets || !assets->GetCharacter()) return false;
    return assets->GetCharacter()->OfficeType().IsMan();
}

engine::AnimationClipPlayable* MotionController::createPlayable(engine::AnimationClip* clip) {
    auto* p = graph->Create<engine::AnimationClipPlayable>(clip);
    if (DisplayedCharacterIsMan()) p->SetApplyFootIK(false);
    return p;
}

void MotionController::disposePlayable(int index) {
    auto*& slot = playables[static_cast<size_t>(index)];
    if (slot && graph->IsValid(slot)) graph->DestroyPlayable(slot);
    slot = nullptr;
}

// Input 0 belongs to the idle clip, so slot 0 feeds input 1 and slot 1 feeds input 2. The old
// pointer is overwritten, not destroyed: callers dispose of the slot first, or its player would
// stay in the graph.
void MotionController::connectSlot(int index, engine::AnimationClip* clip) {
    auto*& slot = playables[static_cast<size_t>(index)];
    slot = createPlayable(clip);
    mixer->DisconnectInput(index + 1);
    mixer->ConnectInput(index + 1, slot, 0);
}

void MotionController::connectCurrent(engine::AnimationClip* clip) { connectSlot(currentIndex, clip); }
void MotionController::connectTarget(engine::AnimationClip* clip) { connectSlot(targetIndex, clip); }

// Reads the weight before the input is cut and hands it back on connecting, so the clip keeps its
// share of the mix.
void MotionController::reconnectCurrent() {
    auto* p = playables[static_cast<size_t>(currentIndex)];
    const float w = mixer->GetInputWeight(currentPlayableIndex());
    mixer->DisconnectInput(currentPlayableIndex());
    if (p && graph->IsValid(p)) mixer->ConnectInput(currentPlayableIndex(), p, w);
}

// The three weights add up to 1 and the target is silenced: idleT 0.25 gives idle 0.25, current
// 0.75, target 0.
void MotionController::setWeightCurrentToIdle(float idleT) {
    mixer->SetInputWeight(0, idleT);
    mixer->SetInputWeight(currentPlayableIndex(), 1 - idleT);
    mixer->SetInputWeight(targetPlayableIndex(), 0);
}

void MotionController::setWeightIdleToTarget(float targetT) {
    mixer->SetInputWeight(0, 1 - targetT);
    mixer->SetInputWeight(targetPlayableIndex(), targetT);
    mixer->SetInputWeight(currentPlayableIndex(), 0);
}

// Needs the graph from Awake, and the displayed character set beforehand, since the idle clip is
// chosen here and not again later.
void MotionController::SetAnimator(engine::Animator* animator) {
    m_Animator = engine::Ref<engine::Animator>(animator);
    engine::AnimationClip* idle = DisplayedCharacterIsMan() ? m_MaleIdle.Get() : m_Idle.Get();
    // A second model replaces the first one's players, so the graph does not grow.
    if (mixer && graph->IsValid(mixer)) graph->DestroyPlayable(mixer);
    if (idlePlayable && graph->IsValid(idlePlayable)) graph->DestroyPlayable(idlePlayable);
    disposePlayable(0);
    disposePlayable(1);

    idlePlayable = createPlayable(idle);
    // Both slots get an idle player too, so the first clip request finds a filled target slot to
    // replace.
    playables[static_cast<size_t>(currentIndex)] = createPlayable(idle);
    playables[static_cast<size_t>(targetIndex)] = createPlayable(idle);
    timer = 0;
    m_CurrentStatus = EMotionControllerStatus::READY;
    mode = BlendMode::Idle;

    mixer = graph->Create<engine::AnimationMixerPlayable>(3, true);
    mixer->ConnectInput(0, idlePlayable, 0);
    mixer->ConnectInput(currentPlayableIndex(), playables[static_cast<size_t>(currentIndex)], 0);
    mixer->ConnectInput(targetPlayableIndex(), playables[static_cast<size_t>(targetIndex)], 0);
    mixer->SetInputWeight(0, 1);
    mixer->SetInputWeight(1, 0);
    mixer->SetInputWeight(2, 0);

    auto& output = graph->Outputs()[static_cast<size_t>(playableOutput)];
    output.source = engine::Ref<engine::Playable>(mixer);
    output.target = engine::Ref<engine::Animator>(animator);
    graph->Play();
    // OnDisable may have run before these players existed, so a disabled controller freezes them
    // here; OnEnable sets them going.
    if (!IsActiveAndEnabled()) SetSpeeds(0);
}

// Puts the clip in the target slot and picks the mode by what is showing now; Step does the actual
// fading. Clearing isToIdle turns a fade that would have rested at idle into one that leads on to
// this clip.
void MotionController::mixerSettings(engine::AnimationClip* clip) {
    engine::Ref<engine::AnimationClip> previous = m_animationClip;
    isToIdle = false;
    m_animationClip = engine::Ref<engine::AnimationClip>(clip);

    auto* target = playables[static_cast<size_t>(targetIndex)];
    if (target) {
        switch (mode) {
            case BlendMode::Idle:
                disposePlayable(targetIndex);
                timer = 0;
                mode = BlendMode::TargetTransition;
                setWeightIdleToTarget(0);
                break;
            // The outgoing clip keeps fading on its own timer; only the clip waiting behind it is
            // replaced.
            case BlendMode::ResetTransition:
                disposePlayable(targetIndex);
                break;
            case BlendMode::TargetTransition:
                disposePlayable(currentIndex);
                swapIndex();
                // The half-faded clip fades back from where it got to, so the
                // idle weight goes on without a jump.
                timer = m_PoseTransitionTime - timer;
                // With a transition time of 0.375 and the timer at 0.125, the clip had reached 1 -
                // (2/3)^3, about 0.70. The timer becomes 0.25 and the ease-in gives idle (2/3)^3,
                // about 0.30, which leaves the clip at 0.70 again.
                reconnectCurrent();
                mode = BlendMode::ResetTransition;
                break;
            case BlendMode::TargetMotionPlay:
            case BlendMode::BlendEnd:
                disposePlayable(currentIndex);
                mode = BlendMode::ResetTransition;
                swapIndex();
                timer = 0;
                reconnectCurrent();
                setWeightCurrentToIdle(0);
                break;
        }
        connectTarget(clip);
    } else {
        connectTarget(clip);
        if (!playables[static_cast<size_t>(currentIndex)]) {
            timer = 0;
            mode = BlendMode::TargetTransition;
            connectCurrent(previous.Get());
        } else {
            mode = BlendMode::ResetTransition;
        }
    }
}

namespace {
// Gate for the play calls. They ask it before changing anything, so a refused request leaves the
// running clip and its callbacks as they were.
bool Ready(engine::AnimationMixerPlayable* mixer, engine::AnimationClip* clip, const char* what) {
    if (!mixer) {
        // Before a model is loaded there is nothing to blend on.
        engine::Log::Warning("MotionController: {} before a model was set; ignored", what);
        return false;
    }
    if (!clip) {
        engine::Log::Warning("MotionController: {} without a clip; ignored", what);
        return false;
    }
    return true;
}
}  // namespace

// With isPlayMotion off, the finished fade leads to BlendEnd, which Step never leaves by itself,
// so the clip stays until another request.
void MotionController::PlayAnimationForPose(engine::AnimationClip* clip) {
    if (!Ready(mixer, clip, "a pose")) return;
    isPlayMotion = false;
    startNoMixAnimationAction = nullptr;
    endNoMixAnimationAction = nullptr;
    mixerSettings(clip);
}

void MotionController::PlayAnimationForMotion(engine::AnimationClip* clip) {
    if (!Ready(mixer, clip, "a motion")) return;
    isPlayMotion = true;
    startNoMixAnimationAction = nullptr;
    endNoMixAnimationAction = nullptr;
    mixerSettings(clip);
}

void MotionController::PlayAnimationForMotion(engine::AnimationClip* clip,
                                              std::function<void()> startAction,
                                              std::function<void()> endAction) {
    if (!Ready(mixer, clip, "a motion")) return;
    isPlayMotion = true;
    startNoMixAnimationAction = nullptr;
    endNoMixAnimationAction = nullptr;
    mixerSettings(clip);
    startNoMixAnimationAction = std::move(startAction);
    endNoMixAnimationAction = std::move(endAction);
}

// FADEIN_PLAY can be read only until the next Step, which sets PLAY.
void MotionController::PlayAnimationForFadeIn(engine::AnimationClip* clip) {
    if (!Ready(mixer, clip, "a feed-in clip")) return;
    isPlayMotion = true;
    m_CurrentStatus = EMotionControllerStatus::FADEIN_PLAY;
    startNoMixAnimationAction = nullptr;
    endNoMixAnimationAction = nullptr;
    mixerSettings(clip);
}

void MotionController::PlayIdle() {
    if (!Ready(mixer, m_Idle.Get(), "the idle clip")) return;
    isPlayMotion = true;
    startNoMixAnimationAction = nullptr;
    endNoMixAnimationAction = nullptr;
    mixerSettings(m_Idle.Get());
}

void MotionController::Update() { Step(engine::Time::DeltaTime()); }

// Weights come from the timer before deltaTime is added, and the step that finds the time used up
// sets the end weight exactly. With 0.375 s and steps of 0.125 s, u runs 0, 1/3, 2/3, and the
// fourth step finishes the fade.
void MotionController::Step(float deltaTime) {
    if (!mixer) return;
    const float T = m_PoseTransitionTime;
    // The clamp matters after a reversed fade: a timer that had overshot the transition time comes
    // back slightly negative. A transition time of 0 gives u = 1, and a fade then ends on its
    // first step.
    const float u = T > 0 ? std::clamp(timer / T, 0.0f, 1.0f) : 1.0f;
    switch (mode) {
        case BlendMode::Idle:
            m_CurrentStatus = EMotionControllerStatus::IDLE;
            break;
        case BlendMode::ResetTransition:
            if (timer < T) {
                m_CurrentStatus = EMotionControllerStatus::PLAY;
                setWeightCurrentToIdle(CubicEaseIn(u));
                timer += deltaTime;
            } else {
                // Idle takes full weight now. Either it stays, or the clip waiting in the target
                // slot begins its fade on the next step.
                if (isToIdle) {
                    mode = BlendMode::Idle;
                    isToIdle = false;
                } else {
                    m_CurrentStatus = EMotionControllerStatus::PLAY;
                    mode = BlendMode::TargetTransition;
                }
                setWeightCurrentToIdle(1);
                timer = 0;
            }
            break;
        case BlendMode::TargetTransition: {
            if (startNoMixAnimationAction) {
                // Moved out and cleared before the call, so it runs once and a callback that
                // requests a clip can store a new one without losing it.
                auto start = std::move(startNoMixAnimationAction);
                startNoMixAnimationAction = nullptr;
                start();
                // The callback may have asked for another clip; that request now leads.
                if (mode != BlendMode::TargetTransition) break;
            }
            m_CurrentStatus = EMotionControllerStatus::PLAY;
            if (timer < T) {
                setWeightIdleToTarget(CubicEaseOut(u));
                timer += deltaTime;
            } else {
                if (isPlayMotion) {
                    mode = BlendMode::TargetMotionPlay;
                } else {
                    timer = 0;
                    mode = BlendMode::BlendEnd;
                }
                setWeightIdleToTarget(1);
            }
            break;
        }
        case BlendMode::TargetMotionPlay: {
            auto* target = playables[static_cast<size_t>(targetIndex)];
            const double length = m_animationClip ? m_animationClip->length : 0.0;
            if (target && target->GetTime() >= length) {
                auto end = std::move(endNoMixAnimationAction);
                endNoMixAnimationAction = nullptr;
                // The finished clip becomes the current one at full weight, so the ordinary reset
                // fade takes it back to idle.
                swapIndex();
                reconnectCurrent();
                setWeightCurrentToIdle(0);
                isToIdle = true;
                timer = 0;
                // MotionPlayer polls for END; with a transition time above 0 the next Step already
                // replaces it with PLAY.
                m_CurrentStatus = EMotionControllerStatus::END;
                mode = BlendMode::ResetTransition;
                // Called once the controller has turned back towards idle, so a
                // clip the callback asks for fades in after it.
                if (end) end();
            }
            break;
        }
        case BlendMode::BlendEnd:
            break;
    }
}

float MotionController::GetInputWeight(int input) const { return mixer ? mixer->GetInputWeight(input) : 0.0f; }

int MotionController::GetPlayableCount() const { return graph ? graph->PlayableCount() : 0; }

engine::AnimationClipPlayable* MotionController::GetSlotPlayable(int input) const {
    if (!mixer) return nullptr;
    return dynamic_cast<engine::AnimationClipPlayable*>(mixer->GetInput(input));
}

}  // namespace mirova
