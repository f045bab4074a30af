#pragma once

#include "engine/core/Component.h"

namespace mirova {

// The photo preview panel. Its picture, buttons and states come with the capture; the canvas only hands it
// out.
class CameraShootPreview : public engine::Component {};

}  // namespace mirova
