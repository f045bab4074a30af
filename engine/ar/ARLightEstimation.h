#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine::ar {

// What the AR service estimates of the room's light for one camera frame.
// Each value is present only when the service measured it in that frame.
struct ARLightEstimation {
    std::optional<float> averageBrightness;        // 0 (dark) to 1 (bright)
    std::optional<float> averageColorTemperature;  // Kelvin
    std::optional<glm::vec4> colorCorrection;      // RGBA gains, 1 = unchanged
    bool operator==(const ARLightEstimation&) const = default;
};

// One frame of the AR camera, as the camera manager announces it.
struct ARCameraFrameEventArgs {
    ARLightEstimation lightEstimation;
    double timestampSeconds = 0.0;  // unscaled time of the frame
    long long frame = 0;            // frames since the session started tracking
};

}  // namespace engine::ar
