#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// Component classes by name, for scene and template files. Registration is
// explicit: each module has one function that registers its classes
// (RegisterCoreComponents, ...), called once when the app starts.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        RegisterFactory(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    static void RegisterFactory(std::string name, std::type_index type, Factory factory);

    static bool Has(std::string_view name);
    // A new component of the named class, or nullptr when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    // The registered name of a component's class ("" when not registered).
    static std::string NameOf(const Component& component);
};

// Registers the components of engine/core (Transform).
void RegisterCoreComponents();

}  // namespace engine
