#pragma once

#include "app/shooting/camera/CameraIdleListenerBase.h"
#include "app/shooting/camera/DefaultIdleListener.h"

namespace mirova {

// The camera scene's idle state.
class DefaultCameraIdleListener : public DefaultIdleListener<CameraIdleListenerBase> {};

}  // namespace mirova
