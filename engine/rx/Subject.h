/*
 * Provides streams that are pushed by hand, with or without a remembered value. SubjectCore holds
 * the observer list and the end state; Subject shares it among copies, and the two value-holding
 * types pair a Subject with a shared value. A push goes through ForEach to each active observer
 * before it returns, so callbacks may subscribe, dispose or push again in the middle of a
 * delivery. The core is not locked, so use from several threads needs outside synchronisation.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/rx/Observable.h"

namespace engine {

namespace detail {
// An entry is switched off first and erased later, so a disposal takes effect at once even for an
// entry already in a delivery's snapshot.
template <class T>
struct SubjectCore {
    struct Entry {
        Observer<T> observer;
        bool active = true;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    bool completed = false;
    std::exception_ptr error;
    // Nesting depth of ForEach, above one when an observer pushes into the same stream. Inactive
    // entries are erased once it is back to zero.
    int delivering = 0;

    // The returned Disposable holds the core weakly, so keeping it does not keep the stream alive,
    // and disposing it after the stream is gone only clears the flag.
    Disposable Add(Observer<T> o, std::weak_ptr<SubjectCore> self) {
        auto e = std::make_shared<Entry>(Entry{std::move(o), true});
        entries.push_back(e);
        return Disposable([self, e] {
            e->active = false;
            if (auto core = self.lock(); core && core->delivering == 0) core->Compact();
        });
    }
    void Compact() {
        std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->active; });
    }
    template <class F>
    void ForEach(F&& f) {
        // A snapshot: observers added during delivery wait for the next value,
        // observers disposed during delivery get nothing more.
        auto snapshot = entries;
        ++delivering;
        try {
            for (auto& e : snapshot)
                if (e->active) f(e->observer);
        } catch (...) {
            // Restores the depth before rethrowing; otherwise it would never reach zero again and
            // ended entries would pile up.
            --delivering;
            throw;
        }
        --delivering;
        if (delivering == 0) Compact();
    }
};
}  // namespace detail

// A hot stream that delivers what is pushed to its current subscribers,
// synchronously. Copies share one stream.
template <class T>
class Subject : public ObservableOps<Subject<T>, T> {
public:
    Subject() : core_(std::make_shared<detail::SubjectCore<T>>()) {}

    void OnNext(const T& value) const {
        if (core_->completed) return;
        core_->ForEach([&](Observer<T>& o) {
            if (o.onNext) o.onNext(value);
        });
    }
    void OnError(std::exception_ptr error) const {
        if (core_->completed) return;
        // Marked before observers are told, so a value pushed from an onError callback is ignored
        // and a subscriber arriving then gets the error straight away.
        core_->completed = true;
        core_->error = error;
        core_->ForEach([&](Observer<T>& o) {
            if (o.onError) o.onError(error);
        });
        core_->entries.clear();
    }
    void OnCompleted() const {
        if (core_->completed) return;
        core_->completed = true;
        core_->ForEach([&](Observer<T>& o) {
            if (o.onCompleted) o.onCompleted();
        });
        // Nothing more will be delivered, so the observers and whatever they captured are
        // released.
        core_->entries.clear();
    }

    // After the end nothing is registered: the subscriber is told the stored error or the
    // completion at once and gets an empty Disposable, which already counts as disposed.
    Disposable Subscribe(Observer<T> o) const {
        if (core_->completed) {
            if (core_->error && o.onError) {
                o.onError(core_->error);
            } else if (!core_->error && o.onCompleted) {
                o.onCompleted();
            }
            return Disposable();
        }
        return core_->Add(std::move(o), core_);
    }
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const {
        // The copy shares the core, so the returned Observable keeps the stream alive and reaches
        // the same observers.
        Subject copy = *this;
        return Observable<T>([copy](Observer<T> o) { return copy.Subscribe(std::move(o)); });
    }
    bool HasObservers() const {
        // The flag is checked because entries disposed during a delivery stay in the list until it
        // ends.
        for (auto& e : core_->entries)
            if (e->active) return true;
        return false;
    }
    bool IsCompleted() const { return core_->completed; }

private:
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

// A subject that remembers its latest value and gives it to each new
// subscriber at once.
template <class T>
class BehaviorSubject : public ObservableOps<BehaviorSubject<T>, T> {
public:
    explicit BehaviorSubject(T initial) : value_(std::make_shared<T>(std::move(initial))) {}

    const T& Value() const { return *value_; }
    // The value is stored before delivery, so a callback that reads Value() sees the new one.
    void OnNext(const T& v) const {
        *value_ = v;
        subject_.OnNext(v);
    }
    void OnCompleted() const { subject_.OnCompleted(); }
    void OnError(std::exception_ptr e) const { subject_.OnError(e); }

    Disposable Subscribe(Observer<T> o) const {
        // Once the stream has ended, a new subscriber gets only the end notification, not the
        // remembered value.
        if (!subject_.IsCompleted() && o.onNext) o.onNext(*value_);
        return subject_.Subscribe(std::move(o));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    Observable<T> AsObservable() const {
        BehaviorSubject copy = *this;
        return Observable<T>([copy](Observer<T> o) { return copy.Subscribe(std::move(o)); });
    }

private:
    std::shared_ptr<T> value_;
    Subject<T> subject_;
};

// An observable value: subscribers get the current value at once, then every
// set (only changes, for a distinct property).
template <class T>
class ReactiveProperty : public ObservableOps<ReactiveProperty<T>, T> {
public:
    // T needs a default constructor only when no initial value is given.
    explicit ReactiveProperty(T initial = T(), bool distinctOnly = false)
        : value_(std::make_shared<T>(std::move(initial))), distinct_(distinctOnly) {}

    const T& Value() const { return *value_; }
    // In distinct form the comparison is with the current value, the initial one included:
    // starting at 1, setting 1, 2, 2, 3 notifies for 2 and 3.
    void SetValue(const T& v) {
        if (distinct_ && *value_ == v) return;
        *value_ = v;
        subject_.OnNext(v);
    }
    // Notifies even in distinct form, for instance when equal values must still trigger a refresh.
    void SetValueAndForceNotify(const T& v) {
        *value_ = v;
        subject_.OnNext(v);
    }
    Disposable Subscribe(Observer<T> o) const {
        if (o.onNext) o.onNext(*value_);
        return subject_.Subscribe(std::move(o));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    Observable<T> AsObservable() const {
        // Captures the shared value and subject rather than this, so the stream stays usable after
        // the property is destroyed and reads the value current at subscription.
        auto value = value_;
        auto subject = subject_;
        return Observable<T>([value, subject](Observer<T> o) {
            if (o.onNext) o.onNext(*value);
            return subject.Subscribe(std::move(o));
        });
    }
    bool IsDistinct() const { return distinct_; }

private:
    std::shared_ptr<T> value_;
    Subject<T> subject_;
    // Held per copy, unlike the value and the observers, which copies share.
    bool distinct_;
};

}  // namespace engine
