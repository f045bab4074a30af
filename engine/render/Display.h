#pragma once

#include <memory>
#include <optional>
#include <string>

#include <epoxy/gl.h>

namespace engine {
class TouchSource;
}

namespace engine::render {

// A rectangle of the screen in pixels, origin at the bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct DisplayOptions {
    // Use the surfaceless context even when a display is present.
    bool headless = false;
    // The screen in pixels. 0 picks the default: a 1080x1920 screen headless,
    // a 405x720 window (the phone's 9:16) with a display.
    int width = 0;
    int height = 0;
    std::string title = "Mirova";
    bool resizable = true;
    bool vsync = true;
    // The device's safe area, measured on a screen of safeAreaScreenWidth x
    // safeAreaScreenHeight pixels (the device profile's screen); scaled to the
    // actual screen. Unset: the whole screen is safe.
    std::optional<PixelRect> safeArea;
    int safeAreaScreenWidth = 0;
    int safeAreaScreenHeight = 0;
    // Dim what lies outside the safe area in the window (never in captures).
    bool drawSafeArea = true;
};

struct GlInfo {
    int major = 0;
    int minor = 0;
    std::string renderer;
    std::string version;
};

// Where frames go and where the GL context comes from: a desktop window (SDL2)
// when a display is present, else EGL's surfaceless platform. Everything is
// drawn into an offscreen screen target first; Present() copies it to the
// window, so reading the screen back works the same in both.
class Display {
public:
    // A window when `options.headless` is false and a display is present
    // (falling back to headless, with a warning, when the window cannot be
    // made); otherwise the surfaceless context. Throws RenderError when no
    // OpenGL 3.3+ core context can be made at all.
    static std::unique_ptr<Display> Create(const DisplayOptions& options);
    // DISPLAY or WAYLAND_DISPLAY is set.
    static bool DisplayPresent();

    virtual ~Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    virtual bool IsHeadless() const = 0;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const GlInfo& Info() const { return info_; }
    // The safe area scaled to the current screen size.
    PixelRect SafeArea() const;

    // Handles window events (resizes, the mouse, closing). Headless: nothing.
    virtual void PumpEvents() {}
    // Shows the frame drawn into `framebuffer` (width x height). Headless: nothing.
    virtual void Present(GLuint framebuffer, int width, int height) {
        (void)framebuffer;
        (void)width;
        (void)height;
    }
    virtual bool CloseRequested() const { return false; }
    // Headless: the new screen size. A window: resizes it.
    virtual void SetSize(int width, int height);
    // The window's mouse as touches; nullptr headless.
    virtual TouchSource* Touches() { return nullptr; }

protected:
    explicit Display(const DisplayOptions& options);
    void ReadGlInfo();

    DisplayOptions options_;
    int width_ = 0;
    int height_ = 0;
    GlInfo info_;
};

}  // namespace engine::render
