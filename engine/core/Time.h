#pragma once

#include <cstdint>

namespace engine {

// Frame time of the running Application. Scaled values follow TimeScale;
// unscaled ones do not. A frame's delta is capped at MaximumDeltaTime so a
// stall (a debugger, a slow load) does not make animation jump.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double CurrentTime();   // scaled seconds since start
    static double UnscaledTime();  // unscaled seconds since start
    // Frames begun so far: 1 during the first frame.
    static std::int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;

    void Advance(double unscaledDelta);
};

}  // namespace engine
