#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

enum class DirectorUpdateMode { GameTime, Manual };

// An output of a graph: its source playable drives an animator, layered over
// what the animator already had by `weight`.
struct AnimationPlayableOutput {
    std::string name;
    Ref<Playable> source;
    Ref<Animator> target;
    float weight = 1;
};

// Owns playables and outputs. While it plays (GameTime mode) its playables
// advance each frame by the frame's delta time; the animation phase then
// evaluates its outputs onto their animators. Must be made while an
// Application runs; it unregisters itself when destroyed.
class PlayableGraph {
public:
    explicit PlayableGraph(std::string name = "graph");
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    const std::string& Name() const { return name_; }

    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto p = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = p.get();
        playables_.push_back(std::move(p));
        return raw;
    }
    // Destroys one playable; inputs that pointed at it read as empty.
    void DestroyPlayable(Playable* p);
    bool IsValid(const Playable* p) const;
    int PlayableCount() const { return static_cast<int>(playables_.size()); }

    AnimationPlayableOutput& CreateOutput(std::string name, Animator* target);
    std::vector<AnimationPlayableOutput>& Outputs() { return outputs_; }

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    DirectorUpdateMode GetTimeUpdateMode() const { return mode_; }
    void SetTimeUpdateMode(DirectorUpdateMode m) { mode_ = m; }

    // Advances every playable reachable from an output by dt.
    void PrepareFrame(float dt);
    int FrameCounter() const { return frameCounter_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<Playable>> playables_;
    std::vector<AnimationPlayableOutput> outputs_;
    bool playing_ = false;
    DirectorUpdateMode mode_ = DirectorUpdateMode::GameTime;
    int frameCounter_ = 0;
};

}  // namespace engine
