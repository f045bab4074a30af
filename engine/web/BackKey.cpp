/*
 * Turns a key that is polled as up or down into a "went up" event lasting one frame. A hook in the
 * input phase merges the keyboard with the scripted state, compares the result with the previous
 * poll and notes the frame of a release; GetKeyUp then only compares frame numbers.
 */
#include "engine/web/BackKey.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine::web {

namespace {

// Per application: the key's state and the frame it went up in.
struct BackKeyState {
    bool down = false;  // as last seen
    bool scriptedDown = false;
    std::int64_t upFrame = -1;
    bool installed = false;
};

BackKeyState& State() {
    return Application::Current().GetService<BackKeyState>();
}

std::int64_t Frame() {
    return static_cast<std::int64_t>(Time::FrameCount());
}

void Poll() {
    auto& s = State();
    bool now = s.scriptedDown;
    // Without SDL video, as in a headless run, the scripted state alone counts.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (keys && SDL_SCANCODE_ESCAPE < count && keys[SDL_SCANCODE_ESCAPE]) now = true;
    }
    // An edge against the last poll: a press and release that both fall between two polls leave no
    // trace.
    if (s.down && !now) s.upFrame = Frame();
    s.down = now;
}

}  // namespace

void BackKey::Install() {
    auto& s = State();
    if (s.installed) return;
    s.installed = true;
    Application::Current().AddHook(Phase::Input, 50, Poll);
}

bool BackKey::GetKeyUp() {
    Install();
    return State().upFrame == Frame();
}

bool BackKey::IsDown() {
    return State().down;
}

void BackKey::Press() {
    Install();
    State().scriptedDown = true;
}

void BackKey::Release() {
    Install();
    State().scriptedDown = false;
}

}  // namespace engine::web
