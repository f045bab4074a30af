#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace mirova {

namespace detail {
// "mirova::EncrypterCoreQueue" -> "EncrypterCoreQueue".
inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}
}  // namespace detail

// Base of a scene component of which one instance lives at a time (T is the
// derived component). Instance() finds the one among the loaded objects, or
// makes it on a new object that survives scene loads when asked to. A later
// copy destroys its own object with an error naming the first one.
//
// A derived class may supply `static T* CreateResident()` to say how a
// missing instance is made (a template with its parts, rather than a bare
// component). Derived classes that override Awake call this base's first.
template <class T>
class SingletonComponent : public engine::Component {
public:
    bool dontDestroyOnLoad = false;

    static T* Instance(bool createDontDestroyObject) {
        if (!instance_) instance_ = engine::Ref<T>(engine::GameObject::FindObjectOfType<T>());
        if (!instance_ && createDontDestroyObject) {
            T* made = nullptr;
            if constexpr (requires { T::CreateResident(); }) {
                made = T::CreateResident();
            } else {
                auto* go = engine::GameObject::Create(detail::ShortTypeName(typeid(T)));
                made = go->template AddComponent<T>();
            }
            if (made) {
                engine::DontDestroyOnLoad(made->GetGameObject()->GetTransform()->Root()->GetGameObject());
                instance_ = engine::Ref<T>(made);
            }
        }
        return instance_.Get();
    }

    // Whether an instance is cached or placed; neither caches nor creates.
    static bool HasInstance() {
        if (instance_) return true;
        return engine::GameObject::FindObjectOfType<T>() != nullptr;
    }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

    // The creation hook: a second copy removes itself; the first one may be
    // kept across scene loads.
    void Awake() override {
        T* first = Instance(false);
        if (first && first != static_cast<T*>(this)) {
            engine::Log::Error(
                "{} is already attached to the object \"{}\", so the copy on \"{}\" was destroyed",
                detail::ShortTypeName(typeid(T)), first->GetGameObject()->HierarchyPath(),
                GetGameObject()->HierarchyPath());
            engine::Destroy(GetGameObject());
            return;
        }
        if (!first) instance_ = engine::Ref<T>(static_cast<T*>(this));
        if (dontDestroyOnLoad)
            engine::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace mirova
