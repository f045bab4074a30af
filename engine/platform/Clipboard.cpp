/*
 * Gives text copy and paste through SDL when a video system is available, and through a string
 * inside the process otherwise. The first call of any method picks the backend, and the choice is
 * kept until Reset or until SDL refuses a write.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

enum class Backend { Undecided, Sdl, Buffer };

struct State {
    Backend backend = Backend::Undecided;
    // Set only when this code started SDL video itself, so Reset never shuts down video that the
    // application started.
    bool startedVideo = false;
    std::string buffer;
};
State& TheState() {
    static State s;
    return s;
}

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

Backend Decide() {
    State& s = TheState();
    if (s.backend != Backend::Undecided) return s.backend;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        s.backend = Backend::Sdl;
    } else if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER")) {
        // Without any of these SDL could only reach a console framebuffer, which has no
        // clipboard worth the name; don't try.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            s.startedVideo = true;
            s.backend = Backend::Sdl;
        } else {
            Log::Info("clipboard: no video subsystem ({}); using an in-process buffer", SDL_GetError());
            // The failure is remembered, so video is not tried again on each call, even if it is
            // started elsewhere later.
            s.backend = Backend::Buffer;
        }
    } else {
        s.backend = Backend::Buffer;
    }
    return s.backend;
}

std::string UpToNul(std::string_view text) {
    // SDL takes C strings, so text is cut at the first NUL for both backends alike: "ab\0cd"
    // becomes "ab". Without a NUL, find gives npos and the whole text is kept.
    return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
    std::string value = UpToNul(text);
    if (Decide() == Backend::Sdl) {
        if (SDL_SetClipboardText(value.c_str()) == 0) return;
        Log::Warning("clipboard: {}; using an in-process buffer", SDL_GetError());
        // Later reads must come from the buffer too, or GetText would miss the text stored below.
        TheState().backend = Backend::Buffer;
    }
    TheState().buffer = std::move(value);
}

std::string Clipboard::GetText() {
    if (Decide() == Backend::Sdl) {
        char* text = SDL_GetClipboardText();  // an empty string, never null, on failure
        std::string value = text ? text : "";
        // SDL allocated the text, so it is copied first and then given back to SDL's own free.
        SDL_free(text);
        return value;
    }
    return TheState().buffer;
}

bool Clipboard::HasText() {
    if (Decide() == Backend::Sdl) return SDL_HasClipboardText() == SDL_TRUE;
    return !TheState().buffer.empty();
}

const char* Clipboard::BackendName() {
    return Decide() == Backend::Sdl ? "sdl" : "buffer";
}

void Clipboard::Reset() {
    State& s = TheState();
    if (s.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s = State{};
}

}  // namespace engine
