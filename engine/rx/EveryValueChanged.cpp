/*
 * Keeps a table of check functions and runs them from one hook in the update phase. Ids rise and
 * are not reused, so a late Remove cannot hit a newer check.
 */
#include "engine/rx/EveryValueChanged.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::detail {

EveryValueChangedPoller::EveryValueChangedPoller() {
    hook_ = Application::Current().AddHook(Phase::Update, UpdateOrder::Observers, [this] { Poll(); });
}

EveryValueChangedPoller::~EveryValueChangedPoller() {
    if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
}

int EveryValueChangedPoller::Add(std::function<void()> check) {
    int id = nextId_++;
    checks_.emplace(id, std::move(check));
    return id;
}

void EveryValueChangedPoller::Remove(int id) { checks_.erase(id); }

// Works from a snapshot of ids, so checks may add or remove others; one added now first runs in
// the next poll.
void EveryValueChangedPoller::Poll() {
    std::vector<int> ids;
    ids.reserve(checks_.size());
    for (auto& [id, fn] : checks_) ids.push_back(id);
    for (int id : ids) {
        auto it = checks_.find(id);
        if (it == checks_.end()) continue;  // removed by an earlier observer
        // A copy, because a check may remove itself and so destroy the stored function while it
        // runs.
        auto fn = it->second;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("value observer failed: {}", e.what());
        }
    }
}

EveryValueChangedPoller& Poller() { return Application::Current().GetService<EveryValueChangedPoller>(); }
EveryValueChangedPoller* FindPoller() {
    auto* app = Application::CurrentOrNull();
    return app ? app->FindService<EveryValueChangedPoller>() : nullptr;
}

}  // namespace engine::detail
