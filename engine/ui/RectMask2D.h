#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its rectangle: drawing gets a
// scissor rectangle and the pointer does not hit what lies outside it.
class RectMask2D : public Component {};

}  // namespace engine
