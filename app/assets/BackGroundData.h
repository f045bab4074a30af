#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirova {

// The parameter record of a background asset: the office keys it is meant for.
// (Parameter record; to be reconciled with the character module.)
struct BackGroundData {
    std::optional<std::vector<std::string>> officeType;
};

inline void from_json(const nlohmann::json& j, BackGroundData& d) {
    if (j.contains("officeType") && !j.at("officeType").is_null()) {
        d.officeType = j.at("officeType").get<std::vector<std::string>>();
    }
}

}  // namespace mirova
