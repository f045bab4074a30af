/*
 * Opens an SDL window with an OpenGL core context, feeds its mouse input to the touch emulator and
 * shows finished frames. The window comes first, then the context, then the GL objects for the
 * safe-area mask, and the destructor undoes this in reverse. width_ and height_ hold the drawable
 * size in pixels, which can exceed the window size on high-DPI screens; pointer positions, the
 * final blit and the mask are all measured in them. Present copies the given framebuffer to the
 * window, lays the mask over it and swaps.
 */
#include "engine/render/WindowDisplay.h"

#include <string>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/DriverPin.h"
#include "engine/render/RenderError.h"

namespace engine::render {
namespace {

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence clip positions (-1,-1), (3,-1) and
// (-1,3). The parts beyond the screen are clipped away, and no vertex buffer is needed.
const char* kMaskVertex = R"(#version 330 core
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kMaskFragment = R"(#version 330 core
uniform vec4 u_Safe;  // x, y, width, height in window pixels
out vec4 o_Color;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x >= u_Safe.x && p.y >= u_Safe.y && p.x < u_Safe.x + u_Safe.z && p.y < u_Safe.y + u_Safe.w) discard;
    o_Color = vec4(0.0, 0.0, 0.0, 0.45);
}
)";

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

WindowDisplay::WindowDisplay(const DisplayOptions& options) : Display(options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw RenderError(std::string("SDL cannot start its video: ") + SDL_GetError());
    }
    int w = options.width > 0 ? options.width : 405;
    int h = options.height > 0 ? options.height : 720;
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // Tried from the highest down; 3.3 is the least that the mask's #version 330 accepts. The
    // attributes must be set before the window is created, so a refused context costs the window
    // too and the next pair starts with a new one. A window that cannot be created ends the
    // search.
    const int versions[][2] = {{4, 5}, {4, 3}, {4, 1}, {3, 3}};
    for (auto& v : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (!window_) break;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        // The message is copied before another SDL call can replace it. The destructor does not
        // run when a constructor throws, so the video subsystem is shut down here.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("SDL cannot make an OpenGL 3.3+ core window: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    PinLoadedLibraries();
    ReadGlInfo();
    UpdateSize();

    GLuint vs = Compile(GL_VERTEX_SHADER, kMaskVertex), fs = Compile(GL_FRAGMENT_SHADER, kMaskFragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion, and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    maskProgram_.Reset(p);
    // This vertex array stays empty, but a core profile refuses to draw without one bound.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    maskVao_.Reset(vao);
}

WindowDisplay::~WindowDisplay() {
    // GL objects have to go while the context still exists; the members' own destructors run after
    // this body, which would be too late.
    maskProgram_.Reset();
    maskVao_.Reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDisplay::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A zero size, as a minimised window may report, is ignored and the last usable size stays.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void WindowDisplay::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    // Read back rather than taken from the arguments, since those are window units and the
    // drawable may have more pixels.
    UpdateSize();
}

glm::vec2 WindowDisplay::ToScreen(int windowX, int windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Scales window units to drawable pixels; the added half aims at the centre of the unit. With
    // a 400x300 window and an 800x600 drawable, (0, 0) becomes (1, 599), near the top left. The
    // max keeps a zero window size from dividing by zero.
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(wh, 1));
    // SDL counts from the top; the screen from the bottom.
    return {(static_cast<float>(windowX) + 0.5f) * sx,
            static_cast<float>(height_) - (static_cast<float>(windowY) + 0.5f) * sy};
}

void WindowDisplay::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateSize();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // A button released over another window may never be reported here, so the
                    // emulator is told that focus has gone.
                    mouse_.OnFocusLost();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as mouse too
                if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                    mouse_.OnButton(e.button.button == SDL_BUTTON_LEFT ? MouseTouchEmulator::Button::Left
                                                                       : MouseTouchEmulator::Button::Right,
                                    e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) mouse_.OnMotion(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                // The place of the wheel turn is taken from SDL's current mouse position, in
                // window units like the other events.
                SDL_GetMouseState(&mx, &my);
                float notches = static_cast<float>(e.wheel.y);
                // SDL marks reversed scrolling as flipped; undoing it turns a flipped -1 into +1,
                // so the sign means the same under either setting.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                mouse_.OnWheel(notches, ToScreen(mx, my), (SDL_GetModState() & KMOD_CTRL) != 0);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
                    mouse_.OnPinchModifierReleased();
                break;
            default:
                break;
        }
    }
}

void WindowDisplay::DrawSafeAreaMask() {
    PixelRect safe = SafeArea();
    // When the safe area fills the drawable there is nothing to darken.
    if (!options_.drawSafeArea || safe == PixelRect{0, 0, width_, height_}) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(maskProgram_.Get());
    glUniform4f(glGetUniformLocation(maskProgram_.Get(), "u_Safe"), static_cast<float>(safe.x),
                static_cast<float>(safe.y), static_cast<float>(safe.width), static_cast<float>(safe.height));
    glBindVertexArray(maskVao_.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

void WindowDisplay::Present(GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test limits both glClear and glBlitFramebuffer, so one left on would leave parts
    // of the window stale.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Stretches the frame over the whole drawable, without keeping its proportions if they differ.
    // Linear filtering is allowed because only colour is copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawn after the blit and into the window's own framebuffer, so the mask never enters the
    // caller's picture.
    DrawSafeAreaMask();
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::render
