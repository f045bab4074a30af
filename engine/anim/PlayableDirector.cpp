/*
 * Plays a timeline by turning its time into clip weights and local times on a playable graph,
 * start and stop calls on audio targets, and marker notifications. Tick, registered with the
 * animation system as a pre-evaluate callback, advances the time and handles the end of the
 * timeline, then passes the step to EvaluateAt. The graph and track states are built from the
 * asset for the tracks bound at that moment, and builtFor_ tells whether they still match. fresh_
 * marks a start whose first instant has not had its markers delivered yet.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>

#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

PlayableDirector::PlayableDirector() = default;

PlayableDirector::~PlayableDirector() {
    // The registered callback captures this, so it must be removed before the object goes away.
    // OnDestroy zeroes the id, which keeps this from removing it a second time.
    if (preId_)
        if (auto* sys = AnimationSystem::Find()) sys->RemovePreEvaluate(preId_);
}

void PlayableDirector::VisitFields(FieldVisitor& v) {
    v.Field("playableAsset", playableAsset);
    v.Field("playOnAwake", playOnAwake);
    v.Field("extrapolationMode", extrapolationMode);
}

void PlayableDirector::Awake() {
    if (!preId_) preId_ = AnimationSystem::Get().AddPreEvaluate([this](float dt) { Tick(dt); });
}

void PlayableDirector::Start() {
    if (playOnAwake && state_ == DirectorState::Stopped) Play();
}

void PlayableDirector::OnDisable() {
    // Ends playback without raising stopped; the time goes back to zero.
    StopSilently();
}

void PlayableDirector::OnDestroy() {
    // Audio has to stop before Teardown, which clears the track states that tell which targets are
    // playing.
    StopSilently();
    Teardown();
    if (preId_)
        if (auto* sys = AnimationSystem::Find()) sys->RemovePreEvaluate(preId_);
    preId_ = 0;
}

// Lists muted tracks too, so each index is the one SetGenericBinding takes.
std::vector<PlayableDirector::Output> PlayableDirector::Outputs() const {
    std::vector<Output> out;
    if (const TimelineAsset* a = playableAsset.Get())
        for (size_t i = 0; i < a->tracks.size(); ++i)
            out.push_back({static_cast<int>(i), a->tracks[i].name, a->tracks[i].type});
    return out;
}

void PlayableDirector::SetGenericBinding(int track, Object* target) {
    // The upper bound keeps a wrong index from growing the array without limit. Bindings are held
    // by track index and do not depend on an asset being set.
    if (track < 0 || track > 100000) return;
    if (static_cast<size_t>(track) >= bindings_.size()) bindings_.resize(static_cast<size_t>(track) + 1);
    bindings_[static_cast<size_t>(track)] = target;
    builtFor_ = nullptr;  // animation outputs are rebuilt with the new target
}

bool PlayableDirector::SetGenericBinding(const std::string& trackName, Object* target) {
    const TimelineAsset* a = playableAsset.Get();
    int i = a ? a->FindTrack(trackName) : -1;
    if (i < 0) return false;
    SetGenericBinding(i, target);
    return true;
}

Object* PlayableDirector::GetGenericBinding(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= bindings_.size()) return nullptr;
    return bindings_[static_cast<size_t>(track)].Get();
}

double PlayableDirector::Duration() const {
    const TimelineAsset* a = playableAsset.Get();
    return a ? a->duration : 0.0;
}

void PlayableDirector::Teardown() {
    animTracks_.clear();
    audioTracks_.clear();
    graph_.reset();
    builtFor_ = nullptr;
}

void PlayableDirector::Build() {
    Teardown();
    const TimelineAsset* a = playableAsset.Get();
    if (!a) return;
    graph_ = std::make_unique<PlayableGraph>("director " + (GetGameObject() ? GetGameObject()->Name() : ""));
    graph_->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    for (size_t i = 0; i < a->tracks.size(); ++i) {
        const auto& t = a->tracks[i];
        if (t.muted) continue;
        if (t.type == TimelineTrackType::Animation) {
            auto* animator = dynamic_cast<Animator*>(GetGenericBinding(static_cast<int>(i)));
            if (!animator) continue;
            AnimTrackState st;
            st.track = static_cast<int>(i);
            // Clip c of the track, players[c] and mixer input c share one index; EvaluateAt relies
            // on this.
            st.mixer = graph_->Create<AnimationMixerPlayable>(static_cast<int>(t.clips.size()), true);
            for (size_t c = 0; c < t.clips.size(); ++c) {
                auto* p = graph_->Create<AnimationClipPlayable>(t.clips[c].animation.Get());
                p->SetLooping(t.clips[c].loop);
                p->Pause();  // the director sets its time
                st.mixer->ConnectInput(static_cast<int>(c), p, 0);
                st.players.push_back(p);
            }
            auto& out = graph_->CreateOutput(t.name, animator);
            out.source = st.mixer;
            // The output stays silent until EvaluateAt finds a clip under the current time.
            out.weight = 0;
            animTracks_.push_back(std::move(st));
        } else if (t.type == TimelineTrackType::Audio) {
            // An activeClip of -1 means that nothing is playing on this track.
            audioTracks_.push_back(AudioTrackState{static_cast<int>(i), -1});
        }
    }
    builtFor_ = a;
}

void PlayableDirector::Play() {
    const TimelineAsset* a = playableAsset.Get();
    if (!a) {
        Log::Warning("PlayableDirector {}: no timeline to play",
                     GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    if (builtFor_ != a || !graph_) Build();
    // A stopped director starts from zero, while a paused one goes on from its current time.
    if (state_ == DirectorState::Stopped) {
        time_ = 0;
        fresh_ = true;
    }
    state_ = DirectorState::Playing;
    graph_->Play();
    // Shows the first frame at once but holds markers back; fresh_ stays set, so the first Tick
    // also delivers a marker at exactly time 0.
    EvaluateAt(time_, time_, false);
}

void PlayableDirector::Pause() {
    if (state_ != DirectorState::Playing) return;
    state_ = DirectorState::Paused;
    StopAudio();
}

// Pause reset the active audio clips, so the next Tick sees them as newly entered and starts them
// at the offset for the current time.
void PlayableDirector::Resume() {
    if (state_ == DirectorState::Paused) state_ = DirectorState::Playing;
}

void PlayableDirector::StopSilently() {
    StopAudio();
    if (graph_) graph_->Stop();
    state_ = DirectorState::Stopped;
    time_ = 0;
    fresh_ = true;
}

void PlayableDirector::Stop() {
    // Read before StopSilently changes the state, so stopping an already stopped director raises
    // no event.
    bool wasRunning = state_ != DirectorState::Stopped;
    StopSilently();
    if (wasRunning) stopped.OnNext(this);
}

void PlayableDirector::SetTime(double t) {
    time_ = std::clamp(t, 0.0, Duration());
    // Markers at exactly the new time are not delivered: the next step takes only those after it.
    fresh_ = false;
    if (state_ != DirectorState::Stopped) EvaluateAt(time_, time_, false);
}

void PlayableDirector::Tick(float dt) {
    if (state_ != DirectorState::Playing || !IsActiveAndEnabled()) return;
    const TimelineAsset* a = playableAsset.Get();
    if (!a) {
        Stop();
        return;
    }
    if (builtFor_ != a) Build();
    double duration = a->duration;
    double prev = time_;
    double now = time_ + dt;
    if (now >= duration) {
        switch (extrapolationMode) {
            case DirectorWrapMode::None:
                EvaluateAt(prev, duration, true);
                // A marker receiver may already have stopped or paused the director during the
                // last step; then Stop is not called here.
                if (state_ == DirectorState::Playing) Stop();
                return;
            case DirectorWrapMode::Hold:
                // The state stays Playing, and later ticks evaluate from duration to duration,
                // which holds the last frame without sending the end markers again.
                time_ = duration;
                EvaluateAt(prev, duration, true);
                return;
            case DirectorWrapMode::Loop:
                // A timeline of no length cannot wrap, and fmod by zero would give NaN.
                if (duration <= 0) {
                    time_ = 0;
                    return;
                }
                // The tail is played first so that its markers arrive before those of the next
                // round. With a duration of 10, a step from 9.8 to 10.3 covers 9.8 to 10, then 0
                // to 0.3, with markers at 0 included.
                EvaluateAt(prev, duration, true);
                if (state_ != DirectorState::Playing) return;
                now = std::fmod(now - duration, duration);
                fresh_ = true;
                prev = 0;
                break;
        }
    }
    time_ = now;
    EvaluateAt(prev, now, true);
}

// Equal previous and now mean a jump. Clips do not blend here: one per track gets full weight, and
// where clips overlap the later one in the list wins.
void PlayableDirector::EvaluateAt(double previous, double now, bool deliverMarkers) {
    const TimelineAsset* a = playableAsset.Get();
    if (!a) return;
    double duration = a->duration;
    for (auto& st : animTracks_) {
        const auto& track = a->tracks[static_cast<size_t>(st.track)];
        int active = -1;
        for (size_t c = 0; c < track.clips.size(); ++c) {
            const auto& clip = track.clips[c];
            bool inside = now >= clip.start && now < clip.End();
            // Held at the end of the timeline, the last clip keeps its last frame.
            bool held = now >= duration && c + 1 == track.clips.size() && now >= clip.End();
            if (inside || held) active = static_cast<int>(c);
        }
        for (size_t c = 0; c < st.players.size(); ++c) {
            const auto& clip = track.clips[c];
            bool on = static_cast<int>(c) == active;
            st.mixer->SetInputWeight(static_cast<int>(c), on ? 1.0f : 0.0f);
            if (on) {
                // A clip starting at 2 with clipIn 0.5 and speed 2 is at 0.5 + (3 - 2) * 2 = 2.5
                // when the timeline is at 3.
                double local = clip.clipIn + (std::min(now, clip.End()) - clip.start) * clip.speed;
                // Only a forward step counts as travel for root motion; a jump does not.
                if (st.players[c]->GetTime() <= local && previous < now) {
                    st.players[c]->AdvanceTo(local);
                } else {
                    st.players[c]->SetTime(local);
                }
            }
        }
        // In a gap between clips the whole output drops to weight 0.
        for (auto& o : graph_->Outputs())
            if (o.source.Get() == st.mixer) o.weight = active >= 0 ? 1.0f : 0.0f;
    }
    // Scrubbing with SetTime while paused therefore starts no sound.
    if (state_ == DirectorState::Playing) UpdateAudio(now);
    if (deliverMarkers) {
        bool includeFrom = fresh_;
        // Cleared before delivery, so a receiver that stops the director can set it again for the
        // next start.
        fresh_ = false;
        DeliverMarkers(previous, now, includeFrom);
    }
}

void PlayableDirector::DeliverMarkers(double from, double to, bool includeFrom) {
    const TimelineAsset* a = playableAsset.Get();
    if (!a) return;
    for (size_t i = 0; i < a->tracks.size(); ++i) {
        const auto& track = a->tracks[i];
        if (track.type != TimelineTrackType::Marker || track.muted) continue;
        // Held as a Ref and read again for each marker, since a receiver may destroy the bound
        // object.
        Ref<Object> bound = GetGenericBinding(static_cast<int>(i));
        for (const auto& m : track.markers) {
            // Steps are open at the start and closed at the end, so a marker on the border of two
            // steps fires once: 1 to 2 delivers a marker at 2, and 2 to 3 skips it.
            bool after = includeFrom ? m.time >= from : m.time > from;
            if (!after || m.time > to) continue;
            auto* receiver = dynamic_cast<INotificationReceiver*>(bound.Get());
            if (!receiver) break;
            receiver->OnNotify(*this, m);
            // A receiver may stop or destroy the director.
            if (!Alive() || state_ != DirectorState::Playing || playableAsset.Get() != a) return;
        }
    }
}

// Acts only when the active clip changes, so a clip is started once and then left to run. The
// caller has already checked that an asset is set.
void PlayableDirector::UpdateAudio(double now) {
    const TimelineAsset* a = playableAsset.Get();
    for (auto& st : audioTracks_) {
        const auto& track = a->tracks[static_cast<size_t>(st.track)];
        auto* target = dynamic_cast<IAudioTrackTarget*>(GetGenericBinding(st.track));
        int active = -1;
        for (size_t c = 0; c < track.clips.size(); ++c)
            if (now >= track.clips[c].start && now < track.clips[c].End()) active = static_cast<int>(c);
        if (active == st.activeClip) continue;
        if (target && st.activeClip >= 0) target->StopTimelineClip();
        st.activeClip = active;
        if (target && active >= 0) {
            const auto& c = track.clips[static_cast<size_t>(active)];
            // The start offset allows for entering late: 0.25 seconds into a clip with clipIn 1
            // and speed 1, it starts at 1.25.
            target->PlayTimelineClip(c.clip, c.clipIn + (now - c.start) * c.speed, c.volume);
        }
    }
}

void PlayableDirector::StopAudio() {
    for (auto& st : audioTracks_) {
        if (st.activeClip < 0) continue;
        if (auto* target = dynamic_cast<IAudioTrackTarget*>(GetGenericBinding(st.track)))
            target->StopTimelineClip();
        // Reset even when the target is gone, so the track counts as silent and can start again.
        st.activeClip = -1;
    }
}

}  // namespace engine
