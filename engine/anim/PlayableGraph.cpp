/*
 * Owns playables and outputs, and on PrepareFrame passes the time step to the source playable of
 * each output that has one.
 */
#include "engine/anim/PlayableGraph.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

namespace engine {

PlayableGraph::PlayableGraph(std::string name) : name_(std::move(name)) {
    AnimationSystem::Get().AddGraph(this);
}

PlayableGraph::~PlayableGraph() {
    // Find() can give null here, and then there is no system left to unregister from.
    if (auto* sys = AnimationSystem::Find()) sys->RemoveGraph(this);
}

void PlayableGraph::DestroyPlayable(Playable* p) {
    auto it = std::find_if(playables_.begin(), playables_.end(), [&](auto& u) { return u.get() == p; });
    if (it != playables_.end()) playables_.erase(it);
}

bool PlayableGraph::IsValid(const Playable* p) const {
    if (!p) return false;
    return std::any_of(playables_.begin(), playables_.end(), [&](auto& u) { return u.get() == p; });
}

AnimationPlayableOutput& PlayableGraph::CreateOutput(std::string name, Animator* target) {
    // The source starts empty for the caller to fill through the returned reference, which a later
    // CreateOutput can invalidate.
    outputs_.push_back(AnimationPlayableOutput{std::move(name), nullptr, target, 1.0f});
    return outputs_.back();
}

void PlayableGraph::PrepareFrame(float dt) {
    // Counted first, so a playable that reads FrameCounter() during this call sees the new number.
    ++frameCounter_;
    for (auto& o : outputs_)
        if (Playable* p = o.source.Get()) p->PrepareFrame(dt);
}

}  // namespace engine
