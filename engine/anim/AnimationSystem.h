#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class PlayableGraph;
class Animator;

// Evaluates animation once per frame in the Animation phase: first the
// registered pre-evaluation steps (timeline directors), then every playing
// graph advances, then every active animator applies its controller and the
// outputs that target it. One per Application, made on first use.
class AnimationSystem {
public:
    AnimationSystem();
    ~AnimationSystem();

    static AnimationSystem& Get();
    static AnimationSystem* Find();

    void AddGraph(PlayableGraph* g);
    void RemoveGraph(PlayableGraph* g);
    void AddAnimator(Animator* a);
    // Runs before graphs advance; returns an id for RemovePreEvaluate.
    int AddPreEvaluate(std::function<void(float)> fn);
    void RemovePreEvaluate(int id);

    // One frame of animation (the phase hook calls it with the frame's delta).
    void Evaluate(float dt);

private:
    std::vector<PlayableGraph*> graphs_;
    std::vector<Ref<Animator>> animators_;
    std::vector<std::pair<int, std::function<void(float)>>> pre_;
    int nextId_ = 1;
    int hookId_ = 0;
};

}  // namespace engine
