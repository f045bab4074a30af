#include "engine/fsm/StateRegistry.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {
struct Entry {
    std::type_index type;
    StateRegistry::Factory factory;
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

void StateRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        if (it->second.type == type) return;  // registering twice is harmless
        throw std::logic_error("state class name registered twice for different classes: " + name);
    }
    r.byType.emplace(type, name);
    r.byName.emplace(std::move(name), Entry{type, std::move(factory)});
}

bool StateRegistry::Has(std::string_view name) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.byName.find(name) != r.byName.end();
}

std::unique_ptr<State> StateRegistry::Create(std::string_view name) {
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

std::string StateRegistry::NameOf(const State& state) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(std::type_index(typeid(state)));
    return it == r.byType.end() ? std::string() : it->second;
}

}  // namespace engine
