#pragma once

#include <optional>
#include <string_view>

namespace mirova {

// The kinds of performance markers. A marker's type name on the timeline is
// the name of its value ("CreateProp", ...).
enum class EMakerType {
    CreateProp = 0,
    DeleteProp = 1,
    SetBoolInPropAnimation = 2,
    SetIntInPropAnimation = 3,
    SetFacial = 4,
    SetRandomIntWithRatioInPropAnimation = 5,
};

// The value's name ("" for a value outside the list).
std::string_view MakerTypeName(EMakerType type);
std::optional<EMakerType> MakerTypeFromName(std::string_view name);

}  // namespace mirova
