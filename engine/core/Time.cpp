/*
 * Advances the frame clocks held in the Application's TimeState; the static Time functions read
 * and set that state, so they need a current Application.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace engine {
namespace {
TimeState& T() { return Application::Current().GetTime(); }
}  // namespace

void TimeState::Advance(double unscaledDelta) {
    // A negative delta counts as zero, so the clocks never run backwards.
    unscaledDelta = std::max(0.0, unscaledDelta);
    unscaledDeltaTime = static_cast<float>(unscaledDelta);
    unscaledTime += unscaledDelta;
    // Only scaled time is capped. With a cap of 1/3, a scale of 0.5 and a 2 second stall,
    // deltaTime is about 0.167 while unscaledTime grows by 2.
    double capped = std::min(unscaledDelta, static_cast<double>(maximumDeltaTime));
    double scaled = capped * timeScale;
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    ++frameCount;
}

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::CurrentTime() { return T().time; }
double Time::UnscaledTime() { return T().unscaledTime; }
std::int64_t Time::FrameCount() { return T().frameCount; }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = std::max(0.0001f, seconds); }

}  // namespace engine
