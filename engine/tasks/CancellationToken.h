#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct CancellationState {
    bool canceled = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
};
}  // namespace detail

// Tells awaiting work that it should stop. A default token never cancels.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}

    static CancellationToken None() { return {}; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    void ThrowIfCancellationRequested() const;
    // Runs `fn` when canceled (at once when already canceled). Returns an id
    // for Unregister, 0 when nothing was registered.
    int Register(std::function<void()> fn) const;
    void Unregister(int id) const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel();
    bool IsCancellationRequested() const { return state_->canceled; }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

// A token that cancels when `owner` is destroyed (already canceled when it is gone).
CancellationToken GetCancellationTokenOnDestroy(Object* owner);

}  // namespace engine
