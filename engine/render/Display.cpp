/*
 * Picks between a window and a headless display, and holds what both share: the GL version check,
 * the screen size and the scaled safe area. Creation tries the window first and falls back when it
 * can't be made.
 */
#include "engine/render/Display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/HeadlessDisplay.h"
#include "engine/render/RenderError.h"
#include "engine/render/WindowDisplay.h"

namespace engine::render {

Display::Display(const DisplayOptions& options) : options_(options) {}

bool Display::DisplayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as absent.
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
    if (!options.headless && DisplayPresent()) {
        try {
            // Only RenderError leads to the headless fallback; other exceptions reach the caller.
            return std::make_unique<WindowDisplay>(options);
        } catch (const RenderError& e) {
            Log::Warning("no window ({}); rendering headless", e.what());
        }
    }
    return std::make_unique<HeadlessDisplay>(options);
}

void Display::ReadGlInfo() {
    // Needs a current GL context. The version arrives as one number, so 33 splits into 3 and 3.
    info_.major = epoxy_gl_version() / 10;
    info_.minor = epoxy_gl_version() % 10;
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    info_.renderer = str(GL_RENDERER);
    info_.version = str(GL_VERSION);
    if (info_.major * 10 + info_.minor < 33) {
        throw RenderError("OpenGL " + info_.version +
                          " is older than the 3.3 core profile the renderer needs");
    }
}

void Display::SetSize(int width, int height) {
    // Both sides must be positive, or the old size stays whole.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

PixelRect Display::SafeArea() const {
    if (!options_.safeArea) return {0, 0, width_, height_};
    // Without a reference size the actual screen is used, making the scale 1. From a 1080x1920
    // profile to a 540x960 screen, y 102 becomes 51.
    int refW = options_.safeAreaScreenWidth > 0 ? options_.safeAreaScreenWidth : width_;
    int refH = options_.safeAreaScreenHeight > 0 ? options_.safeAreaScreenHeight : height_;
    double sx = static_cast<double>(width_) / refW, sy = static_cast<double>(height_) / refH;
    const PixelRect& r = *options_.safeArea;
    PixelRect out{static_cast<int>(r.x * sx + 0.5), static_cast<int>(r.y * sy + 0.5),
                  static_cast<int>(r.width * sx + 0.5), static_cast<int>(r.height * sy + 0.5)};
    // Keep it on the screen whatever the profile says.
    out.x = std::clamp(out.x, 0, width_);
    out.y = std::clamp(out.y, 0, height_);
    // The origin must be clamped first, since the room left for the size depends on it.
    out.width = std::clamp(out.width, 0, width_ - out.x);
    out.height = std::clamp(out.height, 0, height_ - out.y);
    return out;
}

}  // namespace engine::render
