/*
 * Keeps the display values behind the static calls: each call fetches the current Application's
 * state, or the shared fallback, and the setters raise the version even when the value stays the
 * same.
 */
#include "engine/ui/Screen.h"

#include <optional>

#include "engine/core/Application.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    int refreshRate = 60;
    std::optional<Rect> safeArea;
    std::uint64_t version = 1;
};

// Outside an Application (tools, early start-up) one shared set of values.
ScreenState& State() {
    // Looked up on every call, so values set before an Application is current stay in the
    // fallback.
    if (auto* app = Application::CurrentOrNull()) return app->GetService<ScreenState>();
    static ScreenState fallback;
    return fallback;
}

Rect Clip(const Rect& r, int w, int h) {
    return r.Intersect({0, 0, static_cast<float>(w), static_cast<float>(h)});
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::Dpi() {
    return State().dpi;
}
std::uint64_t Screen::Version() {
    return State().version;
}

Rect Screen::SafeArea() {
    auto& s = State();
    if (!s.safeArea) return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    // The area is stored as given and clipped on each read, so shrinking and then enlarging the
    // screen brings all of it back.
    return Clip(*s.safeArea, s.width, s.height);
}

Screen::Resolution Screen::CurrentResolution() {
    auto& s = State();
    return {s.width, s.height, s.refreshRate};
}

void Screen::SetSize(int width, int height) {
    auto& s = State();
    s.width = width < 1 ? 1 : width;
    s.height = height < 1 ? 1 : height;
    ++s.version;
}

void Screen::SetDpi(float dpi) {
    auto& s = State();
    // Zero, negative and NaN densities become the starting value of 160.
    s.dpi = dpi > 0 ? dpi : 160;
    ++s.version;
}

void Screen::SetSafeArea(const Rect& area) {
    auto& s = State();
    s.safeArea = area;
    ++s.version;
}

void Screen::ResetSafeArea() {
    auto& s = State();
    s.safeArea.reset();
    ++s.version;
}

void Screen::SetRefreshRate(int hz) {
    auto& s = State();
    s.refreshRate = hz > 0 ? hz : 60;
    ++s.version;
}

}  // namespace engine
