#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Classes derived from `Base` by name, for the files that name them (scene
// files name components, graph files name states). Registering one name
// twice for the same class is harmless; for two classes it is a mistake.
template <class Base>
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    static void Register(std::string name, std::type_index type, Factory factory, const char* kind) {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(name);
        if (it != r.byName.end()) {
            if (it->second.type == type) return;
            throw std::logic_error(std::string(kind) + " name registered twice for different classes: " + name);
        }
        r.byType.emplace(type, name);
        r.byName.emplace(std::move(name), Entry{type, std::move(factory)});
    }

    static bool Has(std::string_view name) {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        return r.byName.find(name) != r.byName.end();
    }

    // A new object of the named class, or nullptr when the name is unknown.
    static std::unique_ptr<Base> Create(std::string_view name) {
        Factory f;
        {
            auto& r = R();
            std::lock_guard lock(r.mutex);
            auto it = r.byName.find(name);
            if (it == r.byName.end()) return nullptr;
            f = it->second.factory;
        }
        return f();  // outside the lock: a constructor may register or create others
    }

    // The registered name of an object's class ("" when not registered).
    static std::string NameOf(const Base& object) {
        auto& r = R();
        std::lock_guard lock(r.mutex);
        auto it = r.byType.find(std::type_index(typeid(object)));
        return it == r.byType.end() ? std::string() : it->second;
    }

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    struct Registry {
        std::mutex mutex;
        std::map<std::string, Entry, std::less<>> byName;
        std::unordered_map<std::type_index, std::string> byType;
    };
    static Registry& R() {
        static Registry* r = new Registry();  // never destroyed: registration may run during exit
        return *r;
    }
};

}  // namespace engine
