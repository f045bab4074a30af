#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuResources.h"

namespace engine {
class Camera;
}

namespace engine::render {

class RenderSystem;

// Draws what one camera sees: the renderers on its layers, opaque ones front
// to back, then transparent ones back to front, then its effects.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderSystem& system) : system_(system) {}
    void Render(Camera& camera);

private:
    void DrawScene(Camera& camera, const glm::mat4& view, const glm::mat4& proj, const glm::vec3& cameraPos);

    RenderSystem& system_;
    std::vector<glm::mat4> skin_;
};

}  // namespace engine::render
