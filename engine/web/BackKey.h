#pragma once

namespace engine::web {

// The device's back key, which on the desktop is the Escape key. Read once a
// frame (in the input phase) from SDL's keyboard state when a window is open;
// Press and Release feed it by hand (tests, scripted runs).
class BackKey {
public:
    // True in the frame in which the key went up.
    static bool GetKeyUp();
    static bool IsDown();

    static void Press();
    static void Release();

    // Installs the per-frame reading in the running Application (once per application).
    static void Install();
};

}  // namespace engine::web
