#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mirova {

// The parameter record of a performance asset: the resource path of its
// object template. (Parameter record; to be reconciled with the character module.)
struct SpecialData {
    std::optional<std::string> path;
};

inline void from_json(const nlohmann::json& j, SpecialData& d) {
    if (j.contains("path") && !j.at("path").is_null()) d.path = j.at("path").get<std::string>();
}

}  // namespace mirova
