#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mirova {

// One blend-shape weight of a facial expression (0..100).
struct BlendShapeParameter {
    std::optional<std::string> blendShapeName;
    int weight = 0;
};

// The parameter record of a facial asset.
struct FacialData {
    std::optional<std::string> facialName;
    std::optional<std::string> tag;
    std::optional<std::vector<BlendShapeParameter>> blendShapeParameters;

    // The tag contains the target text (ordinal, case-sensitive); a missing or
    // empty tag matches nothing.
    bool TagCheck(std::string_view targetTag) const {
        if (!tag || tag->empty()) return false;
        return tag->find(targetTag) != std::string::npos;
    }
};

inline void from_json(const nlohmann::json& j, BlendShapeParameter& p) {
    if (j.contains("blendShapeName") && !j.at("blendShapeName").is_null())
        p.blendShapeName = j.at("blendShapeName").get<std::string>();
    if (j.contains("weight") && !j.at("weight").is_null()) p.weight = j.at("weight").get<int>();
}

inline void from_json(const nlohmann::json& j, FacialData& d) {
    if (j.contains("facialName") && !j.at("facialName").is_null())
        d.facialName = j.at("facialName").get<std::string>();
    if (j.contains("tag") && !j.at("tag").is_null()) d.tag = j.at("tag").get<std::string>();
    if (j.contains("blendShapeParameters") && !j.at("blendShapeParameters").is_null())
        d.blendShapeParameters = j.at("blendShapeParameters").get<std::vector<BlendShapeParameter>>();
}

}  // namespace mirova
