/*
 * Forwards registration, lookup and creation of state classes to ClassRegistry<State>, so this
 * class holds no table of its own; registrations also pass the label "state class".
 */
#include "engine/fsm/StateRegistry.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

using Registry = ClassRegistry<State>;

void StateRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    Registry::Register(std::move(name), type, std::move(factory), "state class");
}
bool StateRegistry::Has(std::string_view name) { return Registry::Has(name); }
std::unique_ptr<State> StateRegistry::Create(std::string_view name) { return Registry::Create(name); }
std::string StateRegistry::NameOf(const State& state) { return Registry::NameOf(state); }

}  // namespace engine
