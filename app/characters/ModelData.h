#pragma once

#include <nlohmann/json.hpp>

namespace mirova {

// The parameter record of a costume model: dot-product limits of the camera
// angle for the shooting scenes' black-out warning; -1 means no limit.
struct ModelData {
    float angleLimitHipDot = -1;
    float angleLimitLegDot = -1;
    float angleLimitLegCenterDot = -1;
};

inline void from_json(const nlohmann::json& j, ModelData& d) {
    auto read = [&](const char* key, float& out) {
        if (j.contains(key) && !j.at(key).is_null()) out = j.at(key).get<float>();
    };
    read("angleLimitHipDot", d.angleLimitHipDot);
    read("angleLimitLegDot", d.angleLimitLegDot);
    read("angleLimitLegCenterDot", d.angleLimitLegCenterDot);
}

}  // namespace mirova
