/*
 * Evaluates each connected input of positive weight into a scratch stream, adds it to the output
 * by weight, and then has Finish turn the sums into blended values.
 */
#include "engine/anim/AnimationMixerPlayable.h"

#include "engine/anim/AnimationStream.h"

namespace engine {

AnimationMixerPlayable::AnimationMixerPlayable(PlayableGraph& graph, int inputCount, bool normalizeWeights)
    : Playable(graph), normalize_(normalizeWeights) {
    SetInputCount(inputCount);
}

void AnimationMixerPlayable::Evaluate(AnimationStream& out) {
    out.Clear();
    float total = 0;
    for (auto& in : inputs_)
        if (in.source && in.weight > 0) total += in.weight;
    // With nothing to blend the stream stays cleared, and the division below never sees zero.
    if (total <= 0) return;
    float scale = (normalize_ || total > 1.0f) ? 1.0f / total : 1.0f;
    AnimationStream tmp;
    for (auto& in : inputs_) {
        Playable* p = in.source.Get();
        if (!p || in.weight <= 0) continue;
        p->Evaluate(tmp);
        out.Accumulate(tmp, in.weight * scale);
    }
    out.Finish();
}

}  // namespace engine
