#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

// One type a graph variable may have: its name in graph files and how a value
// of it is made, read from a file and shown in dumps.
struct VariableType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::any()> makeDefault;
    // Reads an initial value from a graph file; empty when the type has none
    // (handles and records start empty and are written by states).
    std::function<std::any(const nlohmann::json&)> read;
    std::function<std::string(const std::any&)> describe;
};

// The types graph variables may have, by name. "bool", "int", "float" and
// "string" are always there; modules add their own (an asset record, a
// texture handle) with Register<T>("Name").
class VariableTypes {
public:
    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                      "a graph variable type needs a default value and copies");
        VariableType t;
        t.name = name;
        t.type = std::type_index(typeid(T));
        t.makeDefault = [] { return std::any(T{}); };
        if constexpr (requires(const nlohmann::json& j) { j.get<T>(); }) {
            t.read = [](const nlohmann::json& j) { return std::any(j.get<T>()); };
        }
        std::string typeName = name;
        t.describe = [typeName](const std::any& v) {
            if constexpr (std::is_same_v<T, std::string>) {
                return nlohmann::json(std::any_cast<const T&>(v)).dump();
            } else if constexpr (std::is_arithmetic_v<T>) {
                return nlohmann::json(std::any_cast<const T&>(v)).dump();
            } else {
                (void)v;
                return "<" + typeName + ">";
            }
        };
        RegisterType(std::move(t));
    }
    static void RegisterType(VariableType type);

    static const VariableType* Find(std::string_view name);
    static const VariableType* Find(std::type_index type);
    template <class T>
    static const VariableType* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered name of a C++ type, or its compiler name when it has none.
    static std::string NameOf(std::type_index type);
};

}  // namespace engine
