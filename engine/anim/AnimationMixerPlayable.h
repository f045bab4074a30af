#pragma once

#include "engine/anim/Playable.h"

namespace engine {

// Blends its inputs by weight. With normalised weights the weights are
// scaled to sum to one (when they sum to more than zero).
class AnimationMixerPlayable : public Playable {
public:
    AnimationMixerPlayable(PlayableGraph& graph, int inputCount = 0, bool normalizeWeights = false);
    bool NormalizesWeights() const { return normalize_; }
    void Evaluate(AnimationStream& out) override;

private:
    bool normalize_;
};

}  // namespace engine
