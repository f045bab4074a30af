#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/LayerMask.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A light. The renderer draws with directional lights (they shine along the
// object's forward axis, +z); a surface takes the strongest directional light
// whose culling mask includes its layer.
class Light : public Component {
public:
    LightType Type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    // Kelvin; used when UseColorTemperature() is on (as a filter over Color()).
    float ColorTemperature() const { return colorTemperature_; }
    void SetColorTemperature(float kelvin) { colorTemperature_ = kelvin; }
    bool UseColorTemperature() const { return useColorTemperature_; }
    void SetUseColorTemperature(bool on) { useColorTemperature_ = on; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    // Colour × temperature filter × intensity, as the shaders receive it.
    glm::vec3 FinalColor() const;
    // Direction the light travels, in world space.
    glm::vec3 Direction() const;

    // The colour of a black body at `kelvin` (1000 to 40000), normalised so
    // about 6600 K is white.
    static glm::vec3 ColorTemperatureToRGB(float kelvin);

    void VisitFields(FieldVisitor& v) override;

private:
    LightType type_ = LightType::Directional;
    glm::vec4 color_{1.0f};
    float intensity_ = 1.0f;
    float colorTemperature_ = 6570.0f;
    bool useColorTemperature_ = false;
    int cullingMask_ = LayerMask::kEverything;
};

}  // namespace engine
