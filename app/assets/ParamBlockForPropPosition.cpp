/*
 * Builds a prop placement from its JSON text: "id" is required and throws when absent, while the
 * three vectors may be left out.
 */
#include "app/assets/ParamBlockForPropPosition.h"

#include <nlohmann/json.hpp>

namespace mirova {

namespace {
// A missing vector or component reads as 0.
glm::vec3 ReadVector(const nlohmann::json& j, const char* name) {
    if (!j.contains(name)) return glm::vec3(0.0f);
    const auto& v = j.at(name);
    // {"x": 2} gives (2, 0, 0); a value under the name that is no object, such as null, throws.
    return glm::vec3(v.value("x", 0.0f), v.value("y", 0.0f), v.value("z", 0.0f));
}
}  // namespace

std::shared_ptr<ParamBlockForPropPosition> ParamBlockForPropPosition::Instance(const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    return std::make_shared<ParamBlockForPropPosition>(j.at("id").get<std::int32_t>(),
                                                       ReadVector(j, "position"), ReadVector(j, "rotation"),
                                                       ReadVector(j, "scale"));
}

}  // namespace mirova
