#pragma once

#include <string>
#include <string_view>

namespace engine {

// The system clipboard (text). Through SDL's clipboard when a video subsystem runs or can be
// started on a display; otherwise a buffer inside the process, so copy and paste still work
// within the app. Text is cut at its first NUL byte either way, since the system clipboard
// carries C strings. Main thread only (SDL's video calls belong there).
class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string GetText();
    static bool HasText();

    // "sdl" or "buffer"; decided at the first use.
    static const char* BackendName();
    // Forgets the choice (and stops SDL's video subsystem if the clipboard started it).
    static void Reset();
};

}  // namespace engine
