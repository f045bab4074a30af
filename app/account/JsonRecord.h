#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace mirova::VellAccount::detail {

// Records read by member name: an absent or null member keeps the record's default; a member of
// the wrong type is refused, naming it.
inline void ReadMember(const nlohmann::json& j, const char* name, std::string& out) {
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw std::runtime_error(std::string("member '") + name + "' is not a text");
    out = it->get<std::string>();
}

inline void ReadMember(const nlohmann::json& j, const char* name, std::uint32_t& out) {
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        out = static_cast<std::uint32_t>(it->get<std::uint64_t>());
        return;
    }
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
        it->get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        out = static_cast<std::uint32_t>(it->get<std::int64_t>());
        return;
    }
    throw std::runtime_error(std::string("member '") + name + "' is not an unsigned 32-bit number");
}

// Parses a reply body; the parser's failure names no content (a reply may hold secrets).
inline nlohmann::json ParseObject(const std::string& text, const char* what) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) throw std::runtime_error(std::string(what) + ": not a JSON object");
    return j;
}

}  // namespace mirova::VellAccount::detail
