/*
 * Runs a cleanup function once for a whole set of copies, and ties that moment to an owner's
 * destruction or to a group. All copies reach the same State, so the disposed flag set through one
 * is seen by the others.
 */
#include "engine/rx/Disposable.h"

#include "engine/core/Object.h"

namespace engine {

Disposable::Disposable(std::function<void()> dispose) : state_(std::make_shared<State>()) {
    state_->dispose = std::move(dispose);
}

void Disposable::Dispose() const {
    if (!state_ || state_->disposed) return;
    // Set before the function runs, so a cleanup that disposes the same subscription again returns
    // at once.
    state_->disposed = true;
    auto fn = std::move(state_->dispose);
    state_->dispose = nullptr;
    if (fn) fn();
}

bool Disposable::IsDisposed() const { return !state_ || state_->disposed; }

const Disposable& Disposable::AddTo(Object* owner) const {
    if (!state_) return *this;
    if (!owner || !owner->Alive()) {
        Dispose();
        return *this;
    }
    std::weak_ptr<detail::ObjectHandle> handle = owner->Handle();
    Disposable self = *this;
    int id = owner->AddDestroyListener([self] { self.Dispose(); });
    // Disposed early: stop listening to the owner so its list does not grow.
    auto inner = std::move(state_->dispose);
    // The handle is weak, so a subscription that outlives its owner skips the removal and still
    // runs the inner cleanup.
    state_->dispose = [inner = std::move(inner), handle, id] {
        if (auto h = handle.lock(); h && h->object) h->object->RemoveDestroyListener(id);
        if (inner) inner();
    };
    return *this;
}

const Disposable& Disposable::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

void CompositeDisposable::Add(Disposable d) {
    if (disposed_) {
        d.Dispose();
        return;
    }
    // Keep the list short when many subscriptions have already ended.
    if (items_.size() >= 64) std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
    items_.push_back(std::move(d));
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Moved out first, so a cleanup that adds to or clears this group does not change the list
    // being walked.
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
}

}  // namespace engine
