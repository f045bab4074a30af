/*
 * Keeps one process-wide table of variable types, found by name or by C++ type. byName owns the
 * entries and byType leads from a C++ type to its name there, so the two must change together,
 * under the mutex. Both lookups register the built-in types first.
 */
#include "engine/fsm/VariableTypes.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, VariableType, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

Registry& R() {
    // Never deleted, so the pointers Find hands out stay valid through static destruction; map
    // entries do not move when others are added.
    static Registry* r = new Registry();
    return *r;
}

// The caller holds the mutex. Both conflicts are checked before either map changes, so a refused
// type leaves no half entry.
void AddLocked(Registry& r, VariableType t) {
    auto it = r.byName.find(t.name);
    if (it != r.byName.end()) {
        if (it->second.type == t.type) return;  // registering twice is harmless
        throw std::logic_error("graph variable type registered twice for different C++ types: " + t.name);
    }
    if (auto bt = r.byType.find(t.type); bt != r.byType.end())
        throw std::logic_error("C++ type already registered as graph variable type " + bt->second + ": " +
                               t.name);
    r.byType.emplace(t.type, t.name);
    std::string name = t.name;
    r.byName.emplace(std::move(name), std::move(t));
}

// The four built-in types, registered before anything else can ask.
struct BuiltIns {
    BuiltIns() {
        VariableTypes::Register<bool>("bool");
        VariableTypes::Register<int>("int");
        VariableTypes::Register<float>("float");
        VariableTypes::Register<std::string>("string");
    }
};
void EnsureBuiltIns() {
    static BuiltIns once;
}
}  // namespace

void VariableTypes::RegisterType(VariableType type) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    AddLocked(r, std::move(type));
}

const VariableType* VariableTypes::Find(std::string_view name) {
    // Has to come before the lock: on first use it calls RegisterType, which takes the same
    // non-recursive mutex.
    EnsureBuiltIns();
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const VariableType* VariableTypes::Find(std::type_index type) {
    EnsureBuiltIns();
    auto& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    if (it == r.byType.end()) return nullptr;
    return &r.byName.find(it->second)->second;
}

std::string VariableTypes::NameOf(std::type_index type) {
    if (auto* t = Find(type)) return t->name;
    return type.name();
}

}  // namespace engine
