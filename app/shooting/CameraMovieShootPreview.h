#pragma once

#include "engine/core/Component.h"

namespace mirova {

// The movie preview panel. Its playback, buttons and states come with the capture; the canvas only hands it
// out.
class CameraMovieShootPreview : public engine::Component {};

}  // namespace mirova
