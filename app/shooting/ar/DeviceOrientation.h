#pragma once

#include <optional>

namespace mirova {

// How the phone is held, as the AR views need it.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Where the AR views read the device orientation. The platform layer has no
// orientation sensor, so it follows the screen's shape (wider than high:
// landscape left, else portrait; the desktop window is portrait). Tests and a
// device with a sensor put their own reading in place with SetOverride.
class DeviceOrientationSource {
public:
    static DeviceOrientation Current();
    static void SetOverride(std::optional<DeviceOrientation> orientation);
};

}  // namespace mirova
