/*
 * Builds typed marker objects from the JSON fields of timeline markers. Read looks up the kind by
 * type name, and Make creates the object and lets it read its own fields. Absent fields take
 * defaults, while fields of the wrong type throw. Read catches those exceptions, so a bad marker
 * costs one warning and a null result instead of stopping the performance.
 */
#include "app/characters/special/TimelineMakerReader.h"

#include "app/characters/special/DeletePropMarker.h"
#include "app/characters/special/SetBoolInPropAnimationMarker.h"
#include "app/characters/special/SetFacialMarker.h"
#include "app/characters/special/SetIntInPropAnimationMarker.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMarker.h"
#include "app/characters/special/ShowPropMarker.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {

glm::vec3 ReadVector(const nlohmann::json& fields, const char* name, glm::vec3 fallback) {
    if (!fields.contains(name)) return fallback;
    const auto& a = fields.at(name);
    // A list such as [1, 2] throws here, and a non-numeric element throws in the conversions
    // below; both end in the catch of TimelineMakerReader::Read.
    if (!a.is_array() || a.size() != 3) throw std::invalid_argument(std::string(name) + " is not [x, y, z]");
    return glm::vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
}

template <class M>
std::shared_ptr<IMaker> Make(const engine::TimelineMarker& marker) {
    auto m = std::make_shared<M>();
    m->Read(marker.fields, marker.remark);
    return m;
}

}  // namespace

void ShowPropMarker::Read(const nlohmann::json& fields, const std::string& remark) {
    ReadCommon(fields, remark);
    PropName = fields.value("PropName", std::string());
    FollowBone = fields.value("FollowBone", 0);
    Position = ReadVector(fields, "Position", glm::vec3(0.0f));
    Rotate = ReadVector(fields, "Rotate", glm::vec3(0.0f));
    // Falls back to ones, unlike the two vectors above, because a zero scale would shrink the prop
    // to nothing.
    Scale = ReadVector(fields, "Scale", glm::vec3(1.0f));
    FollowCharacterRoot = fields.value("FollowCharacterRoot", false);
}

void SetRandomIntWithRatioInPropAnimationMarker::Read(const nlohmann::json& fields, const std::string& remark) {
    ReadCommon(fields, remark);
    key = fields.value("key", std::string());
    // Cleared before the early return, so reading into the same object again neither appends to
    // old entries nor keeps them.
    values.clear();
    if (!fields.contains("values")) return;
    const auto& list = fields.at("values");
    if (!list.is_array()) throw std::invalid_argument("values is not a list");
    // An entry that lacks its value or its ratio counts as 0 for that part; list order is kept.
    for (const auto& v : list) values.push_back({v.value("value", 0), v.value("ratio", 0)});
}

std::vector<ValueWithRatio<int>> SetRandomIntWithRatioInPropAnimationMarker::MakeValueWithRatioList() const {
    std::vector<ValueWithRatio<int>> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(ValueWithRatio<int>::Instance(v.value, v.ratio));
    return out;
}

std::shared_ptr<IMaker> TimelineMakerReader::Read(const engine::TimelineMarker& marker) {
    const auto type = MakerTypeFromName(marker.type);
    // An unknown type is no error and gets no warning, since a timeline may carry markers of other
    // kinds.
    if (!type) return nullptr;
    try {
        switch (*type) {
            case EMakerType::CreateProp: return Make<ShowPropMarker>(marker);
            case EMakerType::DeleteProp: return Make<DeletePropMarker>(marker);
            case EMakerType::SetBoolInPropAnimation: return Make<SetBoolInPropAnimationMarker>(marker);
            case EMakerType::SetIntInPropAnimation: return Make<SetIntInPropAnimationMarker>(marker);
            case EMakerType::SetFacial: return Make<SetFacialMarker>(marker);
            case EMakerType::SetRandomIntWithRatioInPropAnimation:
                return Make<SetRandomIntWithRatioInPropAnimationMarker>(marker);
        }
    } catch (const std::exception& e) {
        engine::Log::Warning("performance marker \"{}\" at {}s cannot be read: {}", marker.type, marker.time,
                             e.what());
    }
    return nullptr;
}

}  // namespace mirova
