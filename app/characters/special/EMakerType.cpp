/*
 * Maps marker kinds to their names and back by scanning one shared table, so both directions
 * always agree.
 */
#include "app/characters/special/EMakerType.h"

#include <array>
#include <utility>

namespace mirova {

namespace {
// A new kind needs a row here and a larger size; without its row it has no name and its name finds
// nothing.
constexpr std::array<std::pair<EMakerType, std::string_view>, 6> kNames = {{
    {EMakerType::CreateProp, "CreateProp"},
    {EMakerType::DeleteProp, "DeleteProp"},
    {EMakerType::SetBoolInPropAnimation, "SetBoolInPropAnimation"},
    {EMakerType::SetIntInPropAnimation, "SetIntInPropAnimation"},
    {EMakerType::SetFacial, "SetFacial"},
    {EMakerType::SetRandomIntWithRatioInPropAnimation, "SetRandomIntWithRatioInPropAnimation"},
}};
}  // namespace

std::string_view MakerTypeName(EMakerType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return name;
    return {};
}

// Matches exactly and by case: "SetFacial" gives SetFacial, "setfacial" gives nullopt.
std::optional<EMakerType> MakerTypeFromName(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (n == name) return t;
    return std::nullopt;
}

}  // namespace mirova
