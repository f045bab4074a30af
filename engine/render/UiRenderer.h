#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/GpuResources.h"

namespace engine {
struct UiDrawable;
}

namespace engine::render {

class RenderSystem;

// Draws the canvases over the cameras' picture, bottom canvas first and each
// canvas's elements in order: images and sliced sprites as textured quads,
// texts from the glyph atlas, RectMask2D clipping as a scissor. Quads that
// share a texture and a clip are drawn together.
class UiRenderer {
public:
    explicit UiRenderer(RenderSystem& system);
    ~UiRenderer();
    void Render(GpuTarget& target);
    GlyphAtlas& Atlas() { return atlas_; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void Add(GLuint texture, const std::optional<glm::ivec4>& clip, const glm::vec2 corners[4],
             const glm::vec2 uv[4], const glm::vec4& color);
    void AddText(const UiDrawable& d, const std::optional<glm::ivec4>& clip);
    void Flush();

    RenderSystem& system_;
    GlyphAtlas atlas_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;
    GLuint white_ = 0;  // the plain texture of colour quads and underlines
    std::optional<glm::ivec4> batchClip_;
    int height_ = 0;
};

}  // namespace engine::render
