/*
 * Works out the colour and direction a light hands to the renderer from its stored settings and
 * its object's transform. Nothing is cached, so a changed setting shows at the next call.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Light::ColorTemperatureToRGB(float kelvin) {
    // A curve fit to the Planckian locus in sRGB, in hundreds of kelvin.
    double t = std::clamp(static_cast<double>(kelvin), 1000.0, 40000.0) / 100.0;
    double r, g, b;
    if (t <= 66) {
        r = 255;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
    } else {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
    }
    if (t >= 66) {
        b = 255;
    } else if (t <= 19) {
        // This branch also keeps log(t - 10) away from t = 10, where it would be infinite.
        b = 0;
    } else {
        b = 138.5177312231 * std::log(t - 10) - 305.0447927307;
    }
    auto c = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 255.0) / 255.0); };
    return {c(r), c(g), c(b)};
}

glm::vec3 Light::FinalColor() const {
    // Alpha is dropped here.
    glm::vec3 c(color_);
    if (useColorTemperature_) c *= ColorTemperatureToRGB(colorTemperature_);
    return c * intensity_;
}

glm::vec3 Light::Direction() const {
    return GetTransform()->Forward();
}

void Light::VisitFields(FieldVisitor& v) {
    v.Field("type", type_);
    v.Field("color", color_);
    v.Field("intensity", intensity_);
    v.Field("colorTemperature", colorTemperature_);
    v.Field("useColorTemperature", useColorTemperature_);
    v.Field("cullingMask", cullingMask_);
}

}  // namespace engine
