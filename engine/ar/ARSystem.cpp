/*
 * Advances the provider once per input phase through an application hook, publishes a changed
 * state, then hands the frame to the listeners in their order. Sessions only raise or lower a
 * count, which tells the provider whether to run. Without a provider the state comes from that
 * count and the last remembered state.
 */
#include "engine/ar/ARSystem.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine::ar {

ARSystem::ARSystem() {
    if (auto* app = Application::CurrentOrNull())
        hook_ = app->AddHook(Phase::Input, kHookOrder, [this] { Update(); });
}

ARSystem::~ARSystem() {
    // The hook stays 0 when no application was running at construction, and then there is nothing
    // to remove.
    if (hook_ != 0) {
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
    }
}

ARSystem& ARSystem::Current() {
    return Application::Current().GetService<ARSystem>();
}

ARSystem* ARSystem::CurrentOrNull() {
    auto* app = Application::CurrentOrNull();
    return app ? app->FindService<ARSystem>() : nullptr;
}

void ARSystem::SetProvider(std::unique_ptr<ARProvider> provider) {
    provider_ = std::move(provider);
}

ARSessionState ARSystem::State() const {
    if (provider_) return provider_->State();
    return sessions_ > 0 || lastState_ == ARSessionState::Unsupported ? ARSessionState::Unsupported
                                                                      : ARSessionState::None;
}

void ARSystem::RequestAvailabilityCheck() {
    if (provider_)
        provider_->RequestAvailabilityCheck();
    else
        lastState_ = ARSessionState::Unsupported;  // nothing to ask: no AR service here
}

void ARSystem::RequestInstall() {
    if (provider_) provider_->RequestInstall();
}

void ARSystem::Reset() {
    if (provider_) provider_->Reset();
}

void ARSystem::AddListener(ARFrameListener* listener, int order) {
    if (!listener) return;
    // Adding a listener again moves it to the new order instead of calling it twice a frame.
    RemoveListener(listener);
    // Finds the first entry with a larger order, so listeners of equal order run in the order they
    // were added: a second 0 put into 0, 100 lands between them.
    auto at = std::upper_bound(listeners_.begin(), listeners_.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    listeners_.insert(at, Entry{listener, order});
}

void ARSystem::RemoveListener(ARFrameListener* listener) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.listener == listener; });
}

void ARSystem::Update() {
    ARSessionState before = lastState_;
    if (provider_) provider_->Update(SessionRunning());
    ARSessionState now = State();
    lastState_ = now;
    if (now != before) stateChanged_.OnNext(now);
    if (!provider_) return;
    // A listener may leave (or another join) while the frame is handed out:
    // work from a copy and skip whoever has left meanwhile.
    auto snapshot = listeners_;
    for (const auto& e : snapshot) {
        // Looked up anew before each call, because a listener removed by an earlier one may
        // already be destroyed. One that joins now gets its first call next frame.
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Entry& x) { return x.listener == e.listener; });
        if (stillThere) e.listener->OnARFrame(*provider_);
    }
}

}  // namespace engine::ar
