/*
 * Maps a playable's ever-growing local time onto one clip and samples the clip there. A time
 * advance raises the end event and the done flag, while evaluation fills the stream and, for a
 * humanoid clip, works out root travel from the current and previous times. So time has to be
 * advanced before evaluation for the travel to match the frame.
 */
#include "engine/anim/AnimationClipPlayable.h"

#include <cmath>

#include "engine/anim/AnimationStream.h"

namespace engine {

AnimationClipPlayable::AnimationClipPlayable(PlayableGraph& graph, const AnimationClip* clip)
    : Playable(graph), clip_(const_cast<AnimationClip*>(clip)) {
    loop_ = clip && clip->wrapMode == ClipWrapMode::Loop;
}

double AnimationClipPlayable::GetDuration() const {
    const AnimationClip* c = clip_.Get();
    return c ? c->length : 0.0;
}

float AnimationClipPlayable::ClipTime(double t) const {
    double len = GetDuration();
    if (len <= 0) return 0;
    if (t < 0) t = 0;
    if (loop_) return static_cast<float>(std::fmod(t, len));
    return static_cast<float>(std::min(t, len));
}

glm::vec3 AnimationClipPlayable::TotalTravel(double t) const {
    const AnimationClip* c = clip_.Get();
    if (!c) return glm::vec3(0.0f);
    double len = GetDuration();
    if (t < 0) t = 0;
    if (!loop_ || len <= 0) return c->RootOffset(ClipTime(t));
    // Counting whole loops keeps travel continuous over a wrap: with length 2, time 5 gives twice
    // the full offset plus the offset at 1.
    double cycles = std::floor(t / len);
    return c->RootOffset(static_cast<float>(len)) * static_cast<float>(cycles) + c->RootOffset(ClipTime(t));
}

void AnimationClipPlayable::OnTimeAdvanced(double previous) {
    double len = GetDuration();
    if (len <= 0) return;
    double now = GetTime();
    if (loop_) {
        // Loop counts are compared, not wrapped times: with length 2, going from 3.9 to 4.1 moves
        // the count from 1 to 2.
        if (std::floor(now / len) > std::floor(previous / len) && onEnd_) onEnd_();
    } else if (previous < len && now >= len) {
        SetDone(true);
        if (onEnd_) onEnd_();
    }
}

void AnimationClipPlayable::Evaluate(AnimationStream& out) {
    const AnimationClip* c = clip_.Get();
    if (!c) {
        out.Clear();
        return;
    }
    c->Sample(ClipTime(GetTime()), out);
    if (c->isHuman) out.rootMotionDelta = TotalTravel(GetTime()) - TotalTravel(GetPreviousTime());
}

}  // namespace engine
