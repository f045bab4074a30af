/*
 * Describes streams as functions that take an observer and return the Disposable ending that
 * subscription. Each operator wraps its source in a new Observable, and nothing runs until
 * Subscribe, which passes an adapted observer up the chain; values then come down through the
 * nested callbacks. Counters and last values are created per subscription, so two subscribers to
 * one chain do not affect each other. The operators catch nothing: an exception from a predicate
 * or callback travels back to whoever pushed the value, not to onError.
 */
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {

// Any callback may be empty, so test it before calling. The value passed to onNext is a reference;
// copy it to keep it after the call.
template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
};

// Declared ahead because ObservableOps returns Observable, which itself derives from
// ObservableOps.
template <class T>
class Observable;

// Operators shared by every stream type; `Derived` supplies AsObservable().
template <class Derived, class T>
class ObservableOps {
public:
    Observable<T> Where(std::function<bool(const T&)> predicate) const;
    template <class F>
    auto Select(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>>;
    Observable<T> Take(int count) const;
    Observable<T> Skip(int count) const;
    Observable<T> First() const { return Take(1); }
    // Only values that differ from the one before.
    Observable<T> DistinctUntilChanged() const;

private:
    // The cast is valid only when Derived is the very class that inherits from this base. The
    // result is held by value, so an operator does not depend on the lifetime of the stream object
    // it was called on.
    Observable<T> Self() const { return static_cast<const Derived*>(this)->AsObservable(); }
};

// A cold description of a stream: subscribing runs its subscribe function.
// Delivery is synchronous, on the caller's thread (the main thread).
template <class T>
class Observable : public ObservableOps<Observable<T>, T> {
public:
    using SubscribeFn = std::function<Disposable(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : subscribe_(std::move(fn)) {}

    Disposable Subscribe(Observer<T> observer) const {
        // A default-constructed stream calls nothing back, not even onCompleted.
        if (!subscribe_) return Disposable();
        return subscribe_(std::move(observer));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    Observable AsObservable() const { return *this; }
    bool Valid() const { return static_cast<bool>(subscribe_); }

private:
    SubscribeFn subscribe_;
};

namespace detail {
// An upstream subscription that an operator may end from inside delivery,
// before the upstream's Subscribe call has even returned.
struct Upstream {
    Disposable sub;
    bool done = false;
    void End() {
        // Set before disposing, so values that still arrive are dropped. While sub is still empty,
        // Dispose does nothing and the flag alone records the end.
        done = true;
        sub.Dispose();
    }
};
}  // namespace detail

// The predicate runs before the onNext test, so it sees every value even when the observer has no
// onNext.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Where(std::function<bool(const T&)> predicate) const {
    auto src = Self();
    return Observable<T>([src, predicate](Observer<T> o) {
        return src.Subscribe(Observer<T>{[o, predicate](const T& v) {
                                             if (predicate(v) && o.onNext) o.onNext(v);
                                         },
                                         o.onError, o.onCompleted});
    });
}

template <class Derived, class T>
template <class F>
auto ObservableOps<Derived, T>::Select(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    auto src = Self();
    return Observable<U>([src, fn](Observer<U> o) {
        // fn is called only when there is an onNext to receive its result.
        return src.Subscribe(Observer<T>{[o, fn](const T& v) {
                                             if (o.onNext) o.onNext(fn(v));
                                         },
                                         o.onError, o.onCompleted});
    });
}

// Passes on the first count values, then ends the upstream and completes. A count of zero or less
// completes at once without subscribing upstream.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Take(int count) const {
    auto src = Self();
    return Observable<T>([src, count](Observer<T> o) {
        auto up = std::make_shared<detail::Upstream>();
        if (count <= 0) {
            if (o.onCompleted) o.onCompleted();
            return Disposable();
        }
        auto left = std::make_shared<int>(count);
        up->sub = src.Subscribe(Observer<T>{[o, up, left](const T& v) {
                                                if (up->done) return;
                                                --*left;
                                                // Kept in a local because onNext may push another
                                                // value into the same stream. With two left, the
                                                // outer call leaves one and the nested call takes
                                                // the last; the outer call must still see false, so
                                                // that only the nested one finishes the stream.
                                                bool last = *left <= 0;
                                                // Closed before delivery, so a value pushed from
                                                // inside the final onNext is not let through.
                                                if (last) up->done = true;
                                                if (o.onNext) o.onNext(v);
                                                if (last) {
                                                    up->End();
                                                    if (o.onCompleted) o.onCompleted();
                                                }
                                            },
                                            o.onError, o.onCompleted});
        // A source that delivers while subscribing can use up the count before sub is assigned.
        // End then had nothing to dispose, so the real subscription is ended here.
        if (up->done) up->sub.Dispose();  // finished during Subscribe itself
        return Disposable([up] { up->End(); });
    });
}

template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Skip(int count) const {
    auto src = Self();
    return Observable<T>([src, count](Observer<T> o) {
        auto left = std::make_shared<int>(count);
        return src.Subscribe(Observer<T>{[o, left](const T& v) {
                                             // Skip(1) on 20, 40, 60 drops 20 and passes 40 and
                                             // 60. A count of zero or less drops nothing.
                                             if (*left > 0) {
                                                 --*left;
                                                 return;
                                             }
                                             if (o.onNext) o.onNext(v);
                                         },
                                         o.onError, o.onCompleted});
    });
}

template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::DistinctUntilChanged() const {
    auto src = Self();
    return Observable<T>([src](Observer<T> o) {
        // Starts empty rather than as T(), so the first value always passes, even one equal to
        // T(). For 1, 1, 2, 1 the observer gets 1, 2, 1.
        auto last = std::make_shared<std::optional<T>>();
        return src.Subscribe(Observer<T>{[o, last](const T& v) {
                                             if (*last && **last == v) return;
                                             *last = v;
                                             if (o.onNext) o.onNext(v);
                                         },
                                         o.onError, o.onCompleted});
    });
}

}  // namespace engine
