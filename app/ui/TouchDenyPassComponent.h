#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A marker placed on scene objects; it has no behaviour of its own.
class TouchDenyPassComponent : public engine::Component {};

}  // namespace mirova
