#pragma once

#include "engine/core/Object.h"

namespace mirova {

// A checked weak handle to a scene object known by one of its interfaces.
// Like engine::Ref it reads as empty once the object is destroyed; the
// interface itself need not derive from engine::Object.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;

    // `object` must be an engine object that implements I (or nullptr).
    template <class U>
    void Set(U* object) {
        object_ = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(object));
    }
    void Reset() { object_.Reset(); }

    I* Get() const { return dynamic_cast<I*>(object_.Get()); }
    explicit operator bool() const { return Get() != nullptr; }
    engine::Object* GetObject() const { return object_.Get(); }

private:
    engine::Ref<engine::Object> object_;
};

}  // namespace mirova
