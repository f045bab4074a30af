#include "engine/core/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Transform.h"

namespace engine {
namespace {
struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
};
struct Registry {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

void ComponentRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        if (it->second.type == type) return;  // registering twice is harmless
        throw std::logic_error("component name registered twice for different classes: " + name);
    }
    r.byType.emplace(type, name);
    r.byName.emplace(std::move(name), Entry{type, std::move(factory)});
}

bool ComponentRegistry::Has(std::string_view name) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.byName.find(name) != r.byName.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Factory f;
    {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(name);
        if (it == r.byName.end()) return nullptr;
        f = it->second.factory;
    }
    return f();
}

std::string ComponentRegistry::NameOf(const Component& component) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(std::type_index(typeid(component)));
    return it == r.byType.end() ? std::string() : it->second;
}

void RegisterCoreComponents() { ComponentRegistry::Register<Transform>("Transform"); }

}  // namespace engine
