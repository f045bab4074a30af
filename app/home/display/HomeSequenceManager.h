#pragma once

#include "engine/core/Component.h"

namespace mirova {

// A marker component of the home scene; it has no behaviour.
class HomeSequenceManager : public engine::Component {};

}  // namespace mirova
