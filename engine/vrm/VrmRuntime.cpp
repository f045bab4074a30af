/*
 * Keeps lists of the live VRM components and runs each kind from its own late-update hook.
 * Components add themselves, and dead ones are dropped when their list is next run. Lower hook
 * numbers come first, so springs react to the pose that the constraints leave.
 */
#include "engine/vrm/VrmRuntime.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmLookAtComponent.h"
#include "engine/vrm/VrmNodeConstraintComponent.h"
#include "engine/vrm/VrmSpringBone.h"

namespace engine {
namespace {
// Calls f on a copy, so a component added meanwhile cannot invalidate the loop and waits for the
// next run. Each reference is tested again just before its call, as an earlier call may have
// destroyed or disabled it.
template <class T, class F>
void ForLive(std::vector<Ref<T>>& list, F&& f) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    auto copy = list;
    for (auto& r : copy)
        if (T* c = r.Get(); c && c->IsActiveAndEnabled()) f(*c);
}
}  // namespace

VrmRuntime::VrmRuntime() {
    if (auto* app = Application::CurrentOrNull()) {
        app->AddHook(Phase::LateUpdate, 5, [this] { RunLookAt(); });
        app->AddHook(Phase::LateUpdate, 6, [this] { RunExpressions(); });
        app->AddHook(Phase::LateUpdate, 10, [this] { RunConstraints(); });
        // The delta is read when the hook fires, not at registration.
        app->AddHook(Phase::LateUpdate, 30, [this] { RunSprings(Time::DeltaTime()); });
    }
}

VrmRuntime& VrmRuntime::Get() {
    return Application::Current().GetService<VrmRuntime>();
}

VrmRuntime* VrmRuntime::Find() {
    auto* app = Application::CurrentOrNull();
    return app ? app->FindService<VrmRuntime>() : nullptr;
}

void VrmRuntime::Add(VrmSpringBone* c) {
    springs_.push_back(c);
}
void VrmRuntime::Add(VrmNodeConstraintComponent* c) {
    constraints_.push_back(c);
}
void VrmRuntime::Add(VrmExpressions* c) {
    expressions_.push_back(c);
}
void VrmRuntime::Add(VrmLookAtComponent* c) {
    lookAts_.push_back(c);
}

void VrmRuntime::RunLookAt() {
    ForLive(lookAts_, [](VrmLookAtComponent& c) { c.Evaluate(); });
}
void VrmRuntime::RunExpressions() {
    ForLive(expressions_, [](VrmExpressions& c) { c.Apply(); });
}
void VrmRuntime::RunConstraints() {
    ForLive(constraints_, [](VrmNodeConstraintComponent& c) { c.Evaluate(); });
}
void VrmRuntime::RunSprings(float dt) {
    ForLive(springs_, [dt](VrmSpringBone& c) { c.Simulate(dt); });
}

}  // namespace engine
