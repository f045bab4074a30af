#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

// Thrown when code uses an empty Ref: the object it named was destroyed, or
// the reference was never set. The main loop catches it around every
// component callback and logs it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
    // Called once when the object is destroyed (subscriptions, cancellation).
    std::vector<std::pair<int, std::function<void()>>> destroyListeners;
    int nextListenerId = 1;
};
}  // namespace detail

// Base of everything the engine owns: game objects, components and assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t InstanceId() const { return instanceId_; }

    // False once the object is destroyed (its Refs read as empty from then on).
    bool Alive() const { return handle_->object != nullptr; }
    const std::shared_ptr<detail::ObjectHandle>& Handle() const { return handle_; }

    // Runs `listener` once when this object is destroyed. Returns an id for
    // RemoveDestroyListener. Listeners run on the main thread, after OnDestroy.
    int AddDestroyListener(std::function<void()> listener);
    void RemoveDestroyListener(int id);

    // A live object by instance id, or nullptr.
    static Object* FindByInstanceId(std::uint64_t id);

protected:
    // Clears every Ref to this object. Called by the owner when the object is destroyed.
    void Invalidate();

private:
    friend class World;
    std::string name_;
    std::uint64_t instanceId_;
    std::shared_ptr<detail::ObjectHandle> handle_;
};

// A checked weak handle. It reads as empty once its object is destroyed;
// dereferencing an empty Ref throws MissingReferenceError instead of reaching
// freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->Handle() : nullptr), ptr_(object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (handle_ && handle_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the Ref was set once and its object is now gone.
    bool Expired() const { return handle_ && !handle_->object; }
    void Reset() {
        handle_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) {
            throw MissingReferenceError(std::string("missing reference to ") + typeid(T).name() +
                                        (Expired() ? ": the object has been destroyed" : ": the reference is not set"));
        }
        return p;
    }

    std::shared_ptr<detail::ObjectHandle> handle_;
    T* ptr_ = nullptr;
};

}  // namespace engine
