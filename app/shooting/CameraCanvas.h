#pragma once

#include "app/shooting/BaseCameraCanvas.h"

namespace mirova {

// The camera scene's canvas.
class CameraCanvas : public BaseCameraCanvas<CameraCanvas> {};

}  // namespace mirova
