/*
 * Keeps a graph node's local clock and its weighted input slots. PrepareFrame walks from a node
 * down through its inputs, moving each clock and leaving the last step in previousTime_ and time_,
 * while SetTime and AdvanceTo move the clock from outside.
 */
#include "engine/anim/Playable.h"

#include "engine/anim/PlayableGraph.h"

namespace engine {

// Making both times equal leaves a step of zero length, and no OnTimeAdvanced call is made.
void Playable::SetTime(double t) {
    time_ = t;
    previousTime_ = t;
    done_ = false;
}

void Playable::AdvanceTo(double t) {
    previousTime_ = time_;
    time_ = t;
    OnTimeAdvanced(previousTime_);
}

void Playable::SetInputCount(int n) {
    if (n < 0) n = 0;
    inputs_.resize(static_cast<size_t>(n));
}

Playable* Playable::GetInput(int index) const {
    if (index < 0 || index >= GetInputCount()) return nullptr;
    return inputs_[static_cast<size_t>(index)].source.Get();
}

float Playable::GetInputWeight(int index) const {
    if (index < 0 || index >= GetInputCount()) return 0;
    return inputs_[static_cast<size_t>(index)].weight;
}

void Playable::SetInputWeight(int index, float weight) {
    if (index < 0 || index >= GetInputCount()) return;
    inputs_[static_cast<size_t>(index)].weight = weight;
}

// Refuses a null source, the node itself, a node of another graph and an occupied slot. Connecting
// to index 3 of an empty node grows it to four slots.
bool Playable::ConnectInput(int index, Playable* source, float weight) {
    if (index < 0 || !source || source == this || &source->Graph() != graph_) return false;
    if (index >= GetInputCount()) SetInputCount(index + 1);
    auto& in = inputs_[static_cast<size_t>(index)];
    if (in.source) return false;
    in.source = source;
    in.weight = weight;
    return true;
}

void Playable::DisconnectInput(int index) {
    if (index < 0 || index >= GetInputCount()) return;
    inputs_[static_cast<size_t>(index)].source.Reset();
}

void Playable::PrepareFrame(float dt) {
    // A node reached through two paths advances once per frame.
    if (preparedFrame_ == graph_->FrameCounter()) return;
    preparedFrame_ = graph_->FrameCounter();
    previousTime_ = time_;
    // A paused node keeps its time, but its inputs below are still prepared.
    if (playState_ == PlayState::Playing) {
        time_ += static_cast<double>(dt) * speed_;
        OnTimeAdvanced(previousTime_);
    }
    for (auto& in : inputs_)
        if (Playable* p = in.source.Get()) p->PrepareFrame(dt);
}

}  // namespace engine
