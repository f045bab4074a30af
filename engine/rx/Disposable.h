#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

// Ends a subscription. Copies share one state: disposing any copy ends it,
// once. Letting a Disposable go out of scope does NOT end the subscription;
// bind it to an owner (AddTo) or keep it and Dispose it.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose);

    static Disposable Empty() { return Disposable(); }
    void Dispose() const;
    bool IsDisposed() const;

    // Disposes this when `owner` is destroyed; returns *this.
    const Disposable& AddTo(Object* owner) const;
    const Disposable& AddTo(class CompositeDisposable& group) const;

private:
    struct State {
        std::function<void()> dispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

// Several disposables ended together.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() { Dispose(); }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable d);
    // Disposes everything held; later additions are disposed at once.
    void Dispose();
    // Disposes everything held, but stays usable.
    void Clear();
    std::size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace engine
