#pragma once

#include <typeinfo>

#include "app/frame/SingletonComponent.h"

namespace mirova::lumo {

// The older singleton base, kept for the event image catalogue. Instance() only finds the
// component among the loaded objects and never makes one: with none placed it logs an error and
// returns nullptr. The creation hook is the main variant's (a second copy removes itself).
template <class T>
class SingletonComponent : public engine::Component {
public:
    bool dontDestroyOnLoad = false;

    static T* Instance() {
        if (!instance_) instance_ = engine::Ref<T>(engine::GameObject::FindObjectOfType<T>());
        if (!instance_) {
            engine::Log::Error("{}: no object carries this component",
                               mirova::detail::ShortTypeName(typeid(T)));
        }
        return instance_.Get();
    }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

    void Awake() override {
        if (!instance_) instance_ = engine::Ref<T>(engine::GameObject::FindObjectOfType<T>());
        T* first = instance_.Get();
        if (first && first != static_cast<T*>(this)) {
            engine::Log::Error(
                "{} is already attached to the object \"{}\", so the copy on \"{}\" was destroyed",
                mirova::detail::ShortTypeName(typeid(T)), first->GetGameObject()->HierarchyPath(),
                GetGameObject()->HierarchyPath());
            engine::Destroy(GetGameObject());
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        if (dontDestroyOnLoad)
            engine::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace mirova::lumo
