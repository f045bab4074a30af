/*
 * Maps enumerations to and from JSON through a table of names, where a name's index is the
 * enumeration's value. The macro builds that table and a FieldCodec specialization that forwards
 * to the shared template. Use it at global scope, as it names engine::FieldCodec in full, and list
 * the names in value order without gaps, or names and numbers will disagree.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldVisitor.h"

namespace engine::detail {

// Reads an enumeration authored by name ("UpperLeft") or by number, and
// writes its name. `names` lists every value's name in value order from 0.
template <class E, size_t N>
struct NamedEnumCodec {
    static void Read(const nlohmann::json& j, E& v, FieldVisitor& fv,
                     const std::array<std::string_view, N>& names) {
        if (j.is_number_integer()) {
            auto i = j.get<long long>();
            // The cast below does not check its range, so this must. With three names, 0 to 2
            // pass, while -1 and 3 fail.
            if (i < 0 || static_cast<size_t>(i) >= N) fv.Fail("value " + std::to_string(i) + " out of range");
            v = static_cast<E>(i);
            return;
        }
        if (j.is_string()) {
            auto s = j.get<std::string>();
            for (size_t i = 0; i < N; ++i) {
                // The comparison is exact, including case.
                if (names[i] == s) {
                    v = static_cast<E>(i);
                    return;
                }
            }
            // Fail has to leave the function here, otherwise control would run on into the message
            // below.
            fv.Fail("unknown value \"" + s + "\"");
        }
        fv.Fail("expected a name or a number, got " + j.dump());
    }
    static nlohmann::json Write(E v, const std::array<std::string_view, N>& names) {
        auto i = static_cast<size_t>(v);
        // A value beyond the table is written as a number instead of indexing past the names.
        return i < N ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<long long>(i));
    }
};

}  // namespace engine::detail

// Declares the field codec of an enumeration whose values run 0, 1, 2, ...
#define MIROVA_NAMED_ENUM_FIELD(Type, ...)                                             \
    template <>                                                                        \
    struct engine::FieldCodec<Type> {                                                  \
        static constexpr auto kNames = std::to_array<std::string_view>({__VA_ARGS__}); \
        static void Read(const nlohmann::json& j, Type& v, FieldVisitor& fv) {         \
            detail::NamedEnumCodec<Type, kNames.size()>::Read(j, v, fv, kNames);       \
        }                                                                              \
        static nlohmann::json Write(const Type& v, FieldVisitor&) {                    \
            return detail::NamedEnumCodec<Type, kNames.size()>::Write(v, kNames);      \
        }                                                                              \
    }
