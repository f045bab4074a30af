/*
 * Keeps the lists of graphs, animators and pre-evaluation steps and drives them in a fixed order
 * each frame. Steps run first so that what they change is seen by the graphs, and graphs advance
 * before animators read their outputs. Each list is copied before it is walked, because the calls
 * made may change the registrations.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem::AnimationSystem() {
    // Without a current application no hook is added, and evaluation happens only when Evaluate is
    // called directly.
    if (auto* app = Application::CurrentOrNull())
        hookId_ = app->AddHook(Phase::Animation, 0, [this] { Evaluate(Time::DeltaTime()); });
}

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::Get() {
    return Application::Current().GetService<AnimationSystem>();
}

AnimationSystem* AnimationSystem::Find() {
    auto* app = Application::CurrentOrNull();
    return app ? app->FindService<AnimationSystem>() : nullptr;
}

void AnimationSystem::AddGraph(PlayableGraph* g) {
    graphs_.push_back(g);
}
// The list holds plain pointers, so a graph has to be removed before it is destroyed.
void AnimationSystem::RemoveGraph(PlayableGraph* g) {
    std::erase(graphs_, g);
}

void AnimationSystem::AddAnimator(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), Ref<Animator>(a)) == animators_.end())
        animators_.push_back(a);
}

int AnimationSystem::AddPreEvaluate(std::function<void(float)> fn) {
    pre_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void AnimationSystem::RemovePreEvaluate(int id) {
    std::erase_if(pre_, [&](auto& p) { return p.first == id; });
}

void AnimationSystem::Evaluate(float dt) {
    auto pre = pre_;  // a step may remove itself
    for (auto& [id, fn] : pre) fn(dt);
    auto graphs = graphs_;
    // The live list is searched before g is used, since an earlier graph's PrepareFrame may have
    // removed it. Graphs added meanwhile wait for the next frame.
    for (PlayableGraph* g : graphs)
        if (std::find(graphs_.begin(), graphs_.end(), g) != graphs_.end() && g->IsPlaying() &&
            g->GetTimeUpdateMode() == DirectorUpdateMode::GameTime)
            g->PrepareFrame(dt);
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    auto animators = animators_;
    for (auto& ref : animators) {
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        std::vector<AnimationPlayableOutput*> outputs;
        // Outputs of playing graphs count whatever their time update mode. The order gathered here
        // is the order in which EvaluateFrame layers them.
        for (PlayableGraph* g : graphs_) {
            if (!g->IsPlaying()) continue;
            for (auto& o : g->Outputs())
                if (o.target.Get() == a) outputs.push_back(&o);
        }
        a->EvaluateFrame(dt, outputs);
    }
}

}  // namespace engine
