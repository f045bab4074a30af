#pragma once

#include <cstdint>

#include "engine/ui/Rect.h"

namespace engine {

// The display the UI is laid out on: its size in pixels, its density and the
// part of it that no notch, rounded corner or system bar covers. The device
// profile (or the window) sets it; tests set it directly. Screen coordinates
// are pixels from the lower-left corner, y up. Each Application has its own
// values; they start at 1080 x 1920, 160 dpi, the whole screen safe.
class Screen {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        int refreshRate = 60;
    };

    static int Width();
    static int Height();
    static float Dpi();
    // The safe area in pixels. Unless one was set, the whole screen.
    static Rect SafeArea();
    // The display's current mode (the same size as the screen here).
    static Resolution CurrentResolution();
    // Bumped by every change, so layout can tell when to look again.
    static std::uint64_t Version();

    // Sizes below 1 pixel are taken as 1. A safe area set earlier is kept
    // (clipped to the new size).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Clipped to the screen; an area outside it leaves an empty safe area at its edge.
    static void SetSafeArea(const Rect& area);
    // The safe area follows the whole screen again.
    static void ResetSafeArea();
    static void SetRefreshRate(int hz);
};

}  // namespace engine
