/*
 * Answers with the override while one is set, otherwise with the screen's shape at the time of the
 * call. Passing an empty optional to SetOverride brings the screen's shape back.
 */
#include "app/shooting/ar/DeviceOrientation.h"

#include "engine/ui/Screen.h"

namespace mirova {

namespace {
// A local static is made on first use, so an override can be set even during static
// initialisation.
std::optional<DeviceOrientation>& Override() {
    static std::optional<DeviceOrientation> value;
    return value;
}
}  // namespace

DeviceOrientation DeviceOrientationSource::Current() {
    if (Override()) return *Override();
    return engine::Screen::Width() > engine::Screen::Height() ? DeviceOrientation::LandscapeLeft
                                                              : DeviceOrientation::Portrait;
}

void DeviceOrientationSource::SetOverride(std::optional<DeviceOrientation> orientation) {
    Override() = orientation;
}

}  // namespace mirova
