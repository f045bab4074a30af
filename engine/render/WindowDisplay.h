#pragma once

#include <memory>

#include "engine/input/MouseTouchEmulator.h"
#include "engine/render/Display.h"
#include "engine/render/GlObjects.h"

struct SDL_Window;

namespace engine::render {

// A resizable desktop window (SDL2) with an OpenGL core context. The mouse
// becomes touches through a MouseTouchEmulator (see there for the gestures).
class WindowDisplay : public Display {
public:
    // Throws RenderError when SDL cannot make the window or the context.
    explicit WindowDisplay(const DisplayOptions& options);
    ~WindowDisplay() override;

    bool IsHeadless() const override { return false; }
    void PumpEvents() override;
    void Present(GLuint framebuffer, int width, int height) override;
    bool CloseRequested() const override { return closeRequested_; }
    void SetSize(int width, int height) override;
    TouchSource* Touches() override { return &mouse_; }

private:
    glm::vec2 ToScreen(int windowX, int windowY) const;
    void UpdateSize();
    void DrawSafeAreaMask();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closeRequested_ = false;
    MouseTouchEmulator mouse_;
    GlProgram maskProgram_;
    GlVertexArray maskVao_;
};

}  // namespace engine::render
