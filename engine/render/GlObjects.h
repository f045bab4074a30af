#pragma once

#include <utility>

#include <epoxy/gl.h>

namespace engine::render {

// Owns one GL object name and deletes it with the matching call. Only made
// and destroyed on the main thread while the renderer's context is current.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    ~GlName() { Reset(); }
    GlName(GlName&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            Reset();
            name_ = std::exchange(o.name_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint Get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void Reset(GLuint name = 0) {
        if (name_) Delete(name_);
        name_ = name;
    }

private:
    GLuint name_ = 0;
};

namespace gl_delete {
inline void Buffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void Texture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void Framebuffer(GLuint n) {
    glDeleteFramebuffers(1, &n);
}
inline void VertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void Program(GLuint n) {
    glDeleteProgram(n);
}
inline void Shader(GLuint n) {
    glDeleteShader(n);
}
}  // namespace gl_delete

using GlBuffer = GlName<&gl_delete::Buffer>;
using GlTexture = GlName<&gl_delete::Texture>;
using GlFramebuffer = GlName<&gl_delete::Framebuffer>;
using GlVertexArray = GlName<&gl_delete::VertexArray>;
using GlProgram = GlName<&gl_delete::Program>;
using GlShader = GlName<&gl_delete::Shader>;

// glGen* rather than glCreate*: the renderer runs on any 3.3+ core context.
inline GlBuffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}
inline GlTexture MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}
inline GlFramebuffer MakeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return GlFramebuffer(n);
}
inline GlVertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}

}  // namespace engine::render
