#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace engine {

namespace detail {
// Runs the per-frame comparisons of every ObserveEveryValueChanged, in the
// update phase after the state graphs. One per Application.
class EveryValueChangedPoller {
public:
    EveryValueChangedPoller();
    ~EveryValueChangedPoller();
    int Add(std::function<void()> check);
    void Remove(int id);

private:
    void Poll();
    std::map<int, std::function<void()>> checks_;
    int nextId_ = 1;
    int hook_ = 0;
};
EveryValueChangedPoller& Poller();
EveryValueChangedPoller* FindPoller();  // nullptr once the app has ended
}  // namespace detail

// The value of `getter` at once, then again each frame it differs from the
// last value delivered (compared with !=, so a shared_ptr counts as changed
// when it points at another object). With an owner, the stream completes when
// the owner is destroyed.
template <class F>
auto ObserveEveryValueChanged(F getter, Object* owner = nullptr)
    -> Observable<std::decay_t<std::invoke_result_t<F>>> {
    using T = std::decay_t<std::invoke_result_t<F>>;
    std::weak_ptr<detail::ObjectHandle> ownerHandle;
    bool hasOwner = owner != nullptr;
    if (owner) ownerHandle = owner->Handle();
    return Observable<T>([getter, ownerHandle, hasOwner](Observer<T> o) {
        auto ownerAlive = [ownerHandle, hasOwner] {
            if (!hasOwner) return true;
            auto h = ownerHandle.lock();
            return h && h->object;
        };
        if (!ownerAlive()) {
            if (o.onCompleted) o.onCompleted();
            return Disposable();
        }
        auto last = std::make_shared<T>(getter());
        if (o.onNext) o.onNext(*last);
        auto id = std::make_shared<int>(0);
        *id = detail::Poller().Add([getter, last, o, ownerAlive, id] {
            if (!ownerAlive()) {
                detail::Poller().Remove(*id);
                if (o.onCompleted) o.onCompleted();
                return;
            }
            T now = getter();
            if (now != *last) {
                *last = now;
                if (o.onNext) o.onNext(now);
            }
        });
        return Disposable([id] {
            if (auto* p = detail::FindPoller()) p->Remove(*id);
        });
    });
}

}  // namespace engine
