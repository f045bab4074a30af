#pragma once

#include <glm/glm.hpp>

namespace engine {

// Scene-wide lighting values of the running Application.
class RenderSettings {
public:
    // Added to every lit surface (times its base colour). Starts dark grey.
    static glm::vec3 AmbientLight();
    static void SetAmbientLight(const glm::vec3& color);
};

}  // namespace engine
