/*
 * Reads single fields out of parsed JSON and turns bad ones into import errors. The readers decide
 * through Has whether a field is there; when it is not, the optional ones return the caller's
 * default or a shared empty value, while Index fails. A field that is present but of the wrong
 * type or out of range ends in Fail, whose message starts with the caller's "where" text.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/vrm/VrmImportError.h"

// Typed, checked reads of extension JSON: a value of the wrong type is an
// import error naming where it was, never an exception from deep inside.
namespace engine::vrmjson {

using json = nlohmann::json;

// As this never returns, the readers can test, call it and carry on without an else.
[[noreturn]] inline void Fail(const std::string& m) {
    throw VrmImportError(m);
}

// A static, so the reference that Array returns for a missing key stays valid after the call.
inline const json& Empty() {
    static const json e = json::array();
    return e;
}
// Has is false for every key of this null value, so reads nested under a missing optional object
// give their defaults too.
inline const json& NullJson() {
    static const json n;
    return n;
}

inline bool Has(const json& j, const char* key) {
    // The order matters: indexing a non-object by key throws the library's own error, and indexing
    // a const object needs the key to exist. An explicit null counts as absent.
    return j.is_object() && j.contains(key) && !j[key].is_null();
}

// Has no default, so an absent key is an error. A number written as 3.0 is refused as well, since
// it is not stored as an integer.
inline int Index(const json& j, const char* key, const std::string& where) {
    if (!Has(j, key) || !j[key].is_number_integer()) Fail(where + ": \"" + key + "\" must be an index");
    long long v = j[key].get<long long>();
    // Unsigned values too large for long long turn negative in the conversion and are caught by
    // the lower bound.
    if (v < 0 || v > 0x7fffffff) Fail(where + ": \"" + key + "\" is out of range");
    return static_cast<int>(v);
}

inline int Int(const json& j, const char* key, int def, const std::string& where) {
    if (!Has(j, key)) return def;
    if (!j[key].is_number()) Fail(where + ": \"" + key + "\" must be a number");
    double v = j[key].get<double>();
    // Checked before the cast, because converting an out-of-range double to int is undefined.
    // Fractions are accepted and cut towards zero: 2.9 becomes 2.
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        Fail(where + ": \"" + key + "\" is out of range");
    return static_cast<int>(v);
}

inline float Float(const json& j, const char* key, float def, const std::string& where) {
    if (!Has(j, key)) return def;
    if (!j[key].is_number()) Fail(where + ": \"" + key + "\" must be a number");
    double v = j[key].get<double>();
    // The bound lies a little below the largest float, about 3.4e38, so the narrowing cannot
    // overflow to infinity.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) Fail(where + ": \"" + key + "\" is not a finite number");
    return static_cast<float>(v);
}

inline bool Bool(const json& j, const char* key, bool def, const std::string& where) {
    if (!Has(j, key)) return def;
    if (!j[key].is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
    return j[key].get<bool>();
}

inline std::string Str(const json& j, const char* key, const std::string& def, const std::string& where) {
    if (!Has(j, key)) return def;
    if (!j[key].is_string()) Fail(where + ": \"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

template <int N>
inline glm::vec<N, float> Vec(const json& j, const char* key, glm::vec<N, float> def,
                              const std::string& where) {
    if (!Has(j, key)) return def;
    const json& a = j[key];
    // The length must match exactly; a short array is an error and is not filled up from the
    // default.
    if (!a.is_array() || a.size() != static_cast<size_t>(N))
        Fail(where + ": \"" + key + "\" must be " + std::to_string(N) + " numbers");
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!a[static_cast<size_t>(i)].is_number()) Fail(where + ": \"" + key + "\" must be numbers");
        double d = a[static_cast<size_t>(i)].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Fail(where + ": \"" + key + "\" is not finite");
        v[i] = static_cast<float>(d);
    }
    return v;
}
inline glm::vec2 Vec2(const json& j, const char* k, glm::vec2 d, const std::string& w) {
    return Vec<2>(j, k, d, w);
}
inline glm::vec3 Vec3(const json& j, const char* k, glm::vec3 d, const std::string& w) {
    return Vec<3>(j, k, d, w);
}
inline glm::vec4 Vec4(const json& j, const char* k, glm::vec4 d, const std::string& w) {
    return Vec<4>(j, k, d, w);
}

// {"x": .., "y": .., "z": ..} (the 0.x extension's vectors).
inline glm::vec3 XYZ(const json& j, const char* key, glm::vec3 def, const std::string& where) {
    if (!Has(j, key)) return def;
    const json& o = j[key];
    if (!o.is_object()) Fail(where + ": \"" + key + "\" must be an object of x, y and z");
    // Each component falls back by itself: {"x": 1} with a default of (0, 1, 0) gives (1, 1, 0).
    return {Float(o, "x", def.x, where), Float(o, "y", def.y, where), Float(o, "z", def.z, where)};
}

// The result refers into j, or to the shared null when an optional key is absent, so j must
// outlive its use.
inline const json& Obj(const json& j, const char* key, const std::string& where, bool required) {
    if (!Has(j, key)) {
        if (required) Fail(where + ": \"" + key + "\" is missing");
        return NullJson();
    }
    if (!j[key].is_object()) Fail(where + ": \"" + key + "\" must be an object");
    return j[key];
}

// A missing key gives an empty array, so callers can loop over the result without asking first.
inline const json& Array(const json& j, const char* key, const std::string& where) {
    if (!Has(j, key)) return Empty();
    if (!j[key].is_array()) Fail(where + ": \"" + key + "\" must be an array");
    return j[key];
}

inline std::vector<std::string> Strings(const json& j, const char* key, const std::string& where) {
    std::vector<std::string> out;
    for (auto& s : Array(j, key, where)) {
        // A single entry of another type rejects the whole list.
        if (!s.is_string()) Fail(where + ": \"" + key + "\" must hold strings");
        out.push_back(s.get<std::string>());
    }
    return out;
}

}  // namespace engine::vrmjson
