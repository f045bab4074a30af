/*
 * Turns the canvas draw lists into batches of textured triangles over the picture already in the
 * target. Render sets the shared GL state, then passes drawables in list order to Add, directly
 * for quads and through AddText for text. Add gathers vertices until the texture or clip changes,
 * and Flush uploads and draws them. Flush relies on the program, blending and vertex array that
 * Render has bound, so it must run between that setup and the cleanup. Depth testing is off, so
 * draw order alone decides what covers what.
 */
#include "engine/render/UiRenderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/MaterialBinder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Font.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine::render {

// Needs a current GL context. Slots 0, 2 and 3 match the layout locations in kUiVertex; slot 1 is
// the normal in the mesh layout, which canvas vertices lack. The vertex array records the buffer
// bound at each glVertexAttribPointer call, so the buffer is bound first, and Flush can refill it
// later without describing the layout again.
UiRenderer::UiRenderer(RenderSystem& system) : system_(system) {
    vao_ = MakeVertexArray();
    vbo_ = MakeBuffer();
    glBindVertexArray(vao_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Add(GLuint texture, const std::optional<glm::ivec4>& clip, const glm::vec2 corners[4],
                     const glm::vec2 uv[4], const glm::vec4& color) {
    // Waiting quads must be drawn with their own texture and clip before these are overwritten.
    // Textures A, A, B, A make three draws; merging the last A into the first batch would put it
    // under B.
    if (!vertices_.empty() && (texture != batchTexture_ || clip != batchClip_)) Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
    // Two triangles: lower-left, upper-left, upper-right and lower-left, upper-right, lower-right.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({glm::vec3(corners[i], 0.0f), uv[i], color});
}

void UiRenderer::AddText(const UiDrawable& d, const std::optional<glm::ivec4>& clip) {
    for (const auto& run : d.glyphRuns) {
        Font* font = run.font.Get();
        if (!font) continue;
        glm::vec4 color(run.color.r, run.color.g, run.color.b, run.color.a);
        for (const auto& g : run.glyphs) {
            const GlyphAtlas::Glyph& glyph =
                atlas_.Get(*font, g.glyphIndex, run.pixelSize, run.syntheticBold, run.italic);
            // Every glyph carries its own position, so skipping one does not shift the rest.
            if (!glyph.texture) continue;
            // Whole pixels keep small text crisp.
            glm::vec2 pen(std::round(g.position.x), std::round(g.position.y));
            // A pen at (10.4, 20.6) has become (10, 21); the glyph's offset leads from there to
            // the lower-left corner of its box.
            glm::vec2 lo = pen + glyph.offset, hi = lo + glyph.size;
            glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            // The lower edge takes uvMax.y because v grows down the glyph image while y grows up
            // the screen.
            glm::vec2 uv[4] = {{glyph.uvMin.x, glyph.uvMax.y},
                               {glyph.uvMin.x, glyph.uvMin.y},
                               {glyph.uvMax.x, glyph.uvMin.y},
                               {glyph.uvMax.x, glyph.uvMax.y}};
            Add(glyph.texture, clip, corners, uv, color);
        }
        for (const auto& bar : run.underlines) {
            glm::vec2 corners[4] = {bar[0], bar[1], bar[2], bar[3]};
            // The texture is plain white, so the underline shows the run's colour whatever the
            // coordinates.
            glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            Add(white_, clip, corners, uv, color);
        }
    }
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    if (batchClip_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(batchClip_->x, batchClip_->y, batchClip_->z, batchClip_->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Set again for each batch, so texture work done between flushes cannot leave the wrong one
    // bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.Get());
    // Giving the buffer a whole new store lets the driver keep the old one for draws still in
    // progress instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++system_.Stats().drawCalls;
    // Each quad adds six vertices, so a batch of 10 quads counts 20 triangles.
    system_.Stats().triangles += static_cast<std::int64_t>(vertices_.size() / 3);
    vertices_.clear();
}

void UiRenderer::Render(GpuTarget& target) {
    std::vector<UiCanvasDrawList> lists;
    try {
        lists = UiDrawList::Build();
    } catch (const std::exception& e) {
        // A failed layout costs this frame its UI only; no GL state has been changed yet.
        Log::Error("the UI could not be laid out for drawing: {}", e.what());
        return;
    }
    if (lists.empty()) return;
    auto& res = system_.Resources();
    Shader* shader = Shader::Find("UI/Default");
    GpuProgram* program = res.GetProgram(*shader, {});
    if (!program) return;
    height_ = target.height;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo.Get());
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, and an opaque target stays at 1. With GL_SRC_ALPHA for alpha too, the first case
    // would stay at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program->program.Get());
    // One unit is one target pixel, with the origin at the lower left as glScissor has it. In a
    // target 200 wide, x = 50 lands at -0.5 in clip space.
    glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(target.width), 0.0f,
                                static_cast<float>(target.height), -1.0f, 1.0f);
    glUniformMatrix4fv(program->proj, 1, GL_FALSE, &proj[0][0]);
    MaterialBinder::Bind(*program, *shader, nullptr, res, {});
    glBindVertexArray(vao_.Get());
    GLuint white = res.DefaultTexture("white");
    white_ = white;
    for (const auto& list : lists) {
        ++system_.Stats().canvases;
        for (const auto& d : list.drawables) {
            std::optional<glm::ivec4> clip;
            if (d.clipRect) {
                // Rounded outwards so that partly covered edge pixels survive: 10.2 to 20.6
                // becomes 10 to 21, a width of 11.
                int x0 = static_cast<int>(std::floor(d.clipRect->x)),
                    y0 = static_cast<int>(std::floor(d.clipRect->y));
                int x1 = static_cast<int>(std::ceil(d.clipRect->XMax())),
                    y1 = static_cast<int>(std::ceil(d.clipRect->YMax()));
                // glScissor rejects a negative size; a rectangle turned inside out becomes an
                // empty one that lets nothing through.
                clip = glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            }
            if (d.kind == UiDrawable::Kind::Text) {
                AddText(d, clip);
                continue;
            }
            GLuint tex = d.texture ? res.GetTexture(d.texture.Get()) : 0;
            // A drawable without a usable texture is drawn as a flat quad in its own colour.
            if (!tex) tex = white;
            glm::vec4 color(d.color.r, d.color.g, d.color.b, d.color.a);
            for (const auto& q : d.quads) {
                glm::vec2 corners[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
                glm::vec2 uv[4] = {{q.uv.XMin(), q.uv.YMin()},
                                   {q.uv.XMin(), q.uv.YMax()},
                                   {q.uv.XMax(), q.uv.YMax()},
                                   {q.uv.XMax(), q.uv.YMin()}};
                Add(tex, clip, corners, uv, color);
            }
        }
    }
    // Add draws a batch only when the next one differs, so the last is still waiting here.
    Flush();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The depth mask also governs glClear; left off, a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
