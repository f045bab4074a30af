#pragma once

#include "engine/core/Component.h"

namespace mirova {

// The AR scene's plane-detection panel with its start button. Its behaviour comes with the AR start check;
// the AR canvas only hands it out.
class ARPlaneDetection : public engine::Component {};

}  // namespace mirova
