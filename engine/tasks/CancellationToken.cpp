/*
 * Passes a cancel request from a source to the holders of its tokens through one shared state,
 * running registered callbacks at most once. The state has no lock, so it belongs to one thread.
 */
#include "engine/tasks/CancellationToken.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
}

int CancellationToken::Register(std::function<void()> fn) const {
    if (!state_) return 0;
    if (state_->canceled) {
        fn();
        return 0;
    }
    int id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(fn));
    return id;
}

void CancellationToken::Unregister(int id) const {
    if (!state_ || id == 0) return;
    auto& cbs = state_->callbacks;
    for (auto it = cbs.begin(); it != cbs.end(); ++it) {
        if (it->first == id) {
            cbs.erase(it);
            return;
        }
    }
}

void CancellationTokenSource::Cancel() {
    if (state_->canceled) return;
    state_->canceled = true;
    // Moved out first, so a callback that registers or unregisters does not change the list being
    // walked. With the flag already set, a new registration runs at once.
    auto cbs = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& [id, fn] : cbs) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("cancellation callback failed: {}", e.what());
        }
    }
}

CancellationToken GetCancellationTokenOnDestroy(Object* owner) {
    CancellationTokenSource source;
    if (!owner || !owner->Alive()) {
        source.Cancel();
        return source.Token();
    }
    // The copy shares the state with the returned token, so the local source may go away.
    owner->AddDestroyListener([source]() mutable { source.Cancel(); });
    return source.Token();
}

}  // namespace engine
