/*
 * Forwards the component registry's calls to ClassRegistry<Component>, which holds the names and
 * factories and does the locking.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

using Registry = ClassRegistry<Component>;

void ComponentRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    Registry::Register(std::move(name), type, std::move(factory), "component");
}
bool ComponentRegistry::Has(std::string_view name) { return Registry::Has(name); }
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) { return Registry::Create(name); }
std::string ComponentRegistry::NameOf(const Component& component) { return Registry::NameOf(component); }

// May be called repeatedly, as each Application does on construction: the same name with the same
// class is ignored.
void RegisterCoreComponents() { ComponentRegistry::Register<Transform>("Transform"); }

}  // namespace engine
