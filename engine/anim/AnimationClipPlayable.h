#pragma once

#include <functional>
#include <optional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Playable.h"

namespace engine {

// Plays one clip with its own time: looping or clamped at the end, with
// root motion (the hips' horizontal travel between two frames) and an end
// event. A looping player raises the end event each time it wraps.
class AnimationClipPlayable : public Playable {
public:
    AnimationClipPlayable(PlayableGraph& graph, const AnimationClip* clip);

    const AnimationClip* GetClip() const { return clip_.Get(); }
    double GetDuration() const override;
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    bool GetApplyFootIK() const { return footIK_; }
    void SetApplyFootIK(bool on) { footIK_ = on; }
    // Called on the frame the time reaches the clip's end (once for a clamped
    // player, at every wrap for a looping one).
    void SetOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

    // The clip time that the local time maps to.
    float ClipTime(double localTime) const;

    void Evaluate(AnimationStream& out) override;

protected:
    void OnTimeAdvanced(double previous) override;

private:
    glm::vec3 TotalTravel(double localTime) const;

    Ref<AnimationClip> clip_;
    bool loop_ = false;
    bool footIK_ = true;
    std::function<void()> onEnd_;
};

}  // namespace engine
