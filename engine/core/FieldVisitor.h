#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// A field of a scene or template file that cannot be read.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a reference field finds its object. The instantiator supplies one: it
// knows the objects of the file being read (references by path) and the
// resources (references by resource path).
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Reading: the object a JSON reference names, checked against `type`.
    // `pick` takes the wanted object from a game object (itself, or one of its
    // components). Returns nullptr for JSON null.
    virtual Object* Resolve(const nlohmann::json& ref, const std::type_info& type,
                            Object* (*pick)(GameObject*, const nlohmann::json&)) = 0;
    // Writing: the JSON that names `object` (null for none).
    virtual nlohmann::json Encode(Object* object) = 0;
    // Loads an asset by resource path for a field of the given type.
    virtual Object* LoadResource(std::string_view path, const std::type_info& type) = 0;
};

class FieldVisitor;

// How one C++ type is read from and written to JSON. Specialise it for a type
// that needs more than nlohmann's own conversion.
template <class T, class Enable = void>
struct FieldCodec {
    static void Read(const nlohmann::json& j, T& v, FieldVisitor&) { v = j.get<T>(); }
    static nlohmann::json Write(const T& v, FieldVisitor&) { return nlohmann::json(v); }
};

// Reads a component's fields from a JSON object, or writes them into one.
// Components list their fields in VisitFields with Field(name, member); the
// same list serves reading (scene and template files) and writing (clones).
class FieldVisitor {
public:
    enum class Mode { Read, Write };

    FieldVisitor(Mode mode, nlohmann::json& node, RefResolver* resolver, std::string context)
        : mode_(mode), node_(node), resolver_(resolver), context_(std::move(context)) {}

    bool Reading() const { return mode_ == Mode::Read; }
    bool Writing() const { return mode_ == Mode::Write; }
    bool Has(std::string_view name) const { return node_.is_object() && node_.contains(name); }
    const std::string& Context() const { return context_; }
    RefResolver* Resolver() const { return resolver_; }

    template <class T>
    void Field(std::string_view name, T& value) {
        if (Reading()) {
            if (!Has(name)) return;  // absent fields keep their defaults
            visited_.emplace_back(name);
            try {
                FieldCodec<T>::Read(node_.at(std::string(name)), value, *this);
            } catch (const FieldError&) {
                throw;
            } catch (const std::exception& e) {
                throw FieldError(context_ + ": field \"" + std::string(name) + "\": " + e.what());
            }
        } else {
            node_[std::string(name)] = FieldCodec<T>::Write(value, *this);
        }
    }

    // Keys of the node that no Field call asked for (likely misspelt).
    std::vector<std::string> UnvisitedKeys() const;

    [[noreturn]] void Fail(const std::string& message) const { throw FieldError(context_ + ": " + message); }

private:
    Mode mode_;
    nlohmann::json& node_;
    RefResolver* resolver_;
    std::string context_;
    std::vector<std::string> visited_;
};

namespace detail {
Object* PickGameObject(GameObject* go, const nlohmann::json& ref);
Object* PickComponent(GameObject* go, const nlohmann::json& ref, bool (*matches)(Component*));

template <class T>
bool IsA(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}

template <class T>
Object* Pick(GameObject* go, const nlohmann::json& ref) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return PickGameObject(go, ref);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return PickComponent(go, ref, &IsA<T>);
    } else {
        return nullptr;  // assets are never picked from game objects
    }
}

inline void ExpectArray(const nlohmann::json& j, size_t n) {
    if (!j.is_array() || j.size() != n) throw FieldError("expected an array of " + std::to_string(n) + " numbers");
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, FieldVisitor& fv) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!fv.Resolver()) fv.Fail("references cannot be read here");
        Object* o = nullptr;
        if (j.is_object() && j.contains("resource")) {
            auto path = j["resource"].template get<std::string>();
            o = fv.Resolver()->LoadResource(path, typeid(T));
            if (!o) fv.Fail("resource \"" + path + "\" not found");
        } else {
            o = fv.Resolver()->Resolve(j, typeid(T), &detail::Pick<T>);
        }
        T* t = dynamic_cast<T*>(o);
        if (o && !t) fv.Fail(std::string("reference ") + j.dump() + " is not a " + typeid(T).name());
        v = Ref<T>(t);
    }
    static nlohmann::json Write(const Ref<T>& v, FieldVisitor& fv) {
        if (!v || !fv.Resolver()) return nullptr;
        return fv.Resolver()->Encode(v.Get());
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, FieldVisitor& fv) {
        if (!j.is_array()) throw FieldError("expected an array");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], fv);
        v = std::move(out);
    }
    static nlohmann::json Write(const std::vector<T>& v, FieldVisitor& fv) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::Write(e, fv));
        return a;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& v, FieldVisitor&) {
        v = static_cast<E>(j.get<std::underlying_type_t<E>>());
    }
    static nlohmann::json Write(const E& v, FieldVisitor&) { return static_cast<std::underlying_type_t<E>>(v); }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const nlohmann::json& j, V& v, FieldVisitor&) {
        detail::ExpectArray(j, N);
        for (glm::length_t i = 0; i < N; ++i) v[i] = j[static_cast<size_t>(i)].get<float>();
    }
    static nlohmann::json Write(const V& v, FieldVisitor&) {
        nlohmann::json a = nlohmann::json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Quaternions as [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& q, FieldVisitor&) {
        detail::ExpectArray(j, 4);
        q = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
    static nlohmann::json Write(const glm::quat& q, FieldVisitor&) { return {q.x, q.y, q.z, q.w}; }
};

}  // namespace engine
