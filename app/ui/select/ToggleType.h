/*
 * Names a toggle's two sides, with field labels in value order.
 */
#pragma once

#include "engine/ui/EnumField.h"

namespace mirova {

enum class ToggleType { Left = 0, Right = 1 };

}  // namespace mirova

MIROVA_NAMED_ENUM_FIELD(mirova::ToggleType, "Left", "Right");
