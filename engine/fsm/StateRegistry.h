#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/fsm/State.h"

namespace engine {

// State classes by name, for graph files. Registration is explicit: each
// module registers its state classes in its registration function.
class StateRegistry {
public:
    using Factory = std::function<std::unique_ptr<State>()>;

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<State, T>, "a state class derives from engine::State");
        RegisterFactory(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    static void RegisterFactory(std::string name, std::type_index type, Factory factory);

    static bool Has(std::string_view name);
    // A new state of the named class, or nullptr when the name is unknown.
    static std::unique_ptr<State> Create(std::string_view name);
    // The registered name of a state's class ("" when not registered).
    static std::string NameOf(const State& state);
};

}  // namespace engine
