#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/IAudioTrackTarget.h"
#include "engine/anim/INotificationReceiver.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace engine {

class PlayableGraph;
class AnimationClipPlayable;
class AnimationMixerPlayable;
class Animator;

// What a director does at the end of its timeline: None stops (and raises
// `stopped`), Hold stays on the last frame while playing, Loop starts over.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

enum class DirectorState { Stopped, Playing, Paused };

// Plays a timeline asset on the objects bound to its tracks: animation
// tracks drive an Animator, audio tracks an IAudioTrackTarget, marker tracks
// deliver each marker once to an INotificationReceiver when the time passes
// it, in (previous time, now] — also when one frame jumps past several.
class PlayableDirector : public Component {
public:
    struct Output {
        int track;
        std::string name;
        TimelineTrackType type;
    };

    PlayableDirector();
    ~PlayableDirector() override;

    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    // The asset's tracks as outputs, in order, for binding by type.
    std::vector<Output> Outputs() const;
    void SetGenericBinding(int track, Object* target);
    bool SetGenericBinding(const std::string& trackName, Object* target);
    Object* GetGenericBinding(int track) const;

    void Play();
    void Pause();
    void Resume();
    // Stops, rewinds and raises `stopped` (when it was playing or paused).
    void Stop();
    DirectorState State() const { return state_; }
    double Time() const { return time_; }
    // Jumps to a time; markers between are not delivered.
    void SetTime(double t);
    double Duration() const;

    // Raised when the director stops: at the end with wrap mode None, or on Stop().
    Subject<PlayableDirector*> stopped;

    // Advances by dt (called once per frame in the animation phase).
    void Tick(float dt);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    struct AnimTrackState {
        int track = -1;
        AnimationMixerPlayable* mixer = nullptr;
        std::vector<AnimationClipPlayable*> players;
        void* output = nullptr;
    };
    struct AudioTrackState {
        int track = -1;
        int activeClip = -1;
    };
    void Build();
    void Teardown();
    void EvaluateAt(double previous, double now, bool deliverMarkers);
    void DeliverMarkers(double from, double to, bool includeFrom);
    void UpdateAudio(double now);
    void StopAudio();
    void StopSilently();

    DirectorState state_ = DirectorState::Stopped;
    double time_ = 0;
    bool fresh_ = true;  // the next tick includes markers at exactly the start time
    std::vector<Ref<Object>> bindings_;
    std::unique_ptr<PlayableGraph> graph_;
    std::vector<AnimTrackState> animTracks_;
    std::vector<AudioTrackState> audioTracks_;
    const TimelineAsset* builtFor_ = nullptr;
    int preId_ = 0;
};

}  // namespace engine
