/*
 * Gives AR session states and plane alignments their names, and sorts a plane's normal into an
 * alignment by its angle to the world's y axis.
 */
#include <cmath>

#include "engine/ar/ARSessionState.h"
#include "engine/ar/PlaneAlignment.h"

namespace engine::ar {

const char* ToString(ARSessionState state) {
    switch (state) {
        case ARSessionState::None:
            return "None";
        case ARSessionState::Unsupported:
            return "Unsupported";
        case ARSessionState::CheckingAvailability:
            return "CheckingAvailability";
        case ARSessionState::NeedsInstall:
            return "NeedsInstall";
        case ARSessionState::Installing:
            return "Installing";
        case ARSessionState::Ready:
            return "Ready";
        case ARSessionState::SessionInitializing:
            return "SessionInitializing";
        case ARSessionState::SessionTracking:
            return "SessionTracking";
    }
    // Reached when a number cast to the enum matches no enumerator, so the result is never null.
    return "?";
}

const char* ToString(PlaneAlignment alignment) {
    switch (alignment) {
        case PlaneAlignment::None:
            return "None";
        case PlaneAlignment::HorizontalUp:
            return "HorizontalUp";
        case PlaneAlignment::HorizontalDown:
            return "HorizontalDown";
        case PlaneAlignment::Vertical:
            return "Vertical";
        case PlaneAlignment::NotAxisAligned:
            return "NotAxisAligned";
    }
    return "?";
}

bool IsHorizontal(PlaneAlignment alignment) {
    return alignment == PlaneAlignment::HorizontalUp || alignment == PlaneAlignment::HorizontalDown;
}

PlaneAlignment AlignmentFromNormal(const glm::vec3& normal) {
    const float len = glm::length(normal);
    // The negated test also turns a NaN length into None, and it keeps a zero length out of the
    // division below.
    if (!(len > 1e-6f)) return PlaneAlignment::None;
    const float up = normal.y / len;
    // The y part of a unit normal is the cosine of its angle to up, so the limits are about 0.985
    // and 0.174. A tilt of 5 degrees gives 0.996, HorizontalUp; 45 degrees gives 0.707,
    // NotAxisAligned.
    const float cos10 = std::cos(glm::radians(10.0f));
    const float sin10 = std::sin(glm::radians(10.0f));
    if (up >= cos10) return PlaneAlignment::HorizontalUp;
    if (up <= -cos10) return PlaneAlignment::HorizontalDown;
    if (std::abs(up) <= sin10) return PlaneAlignment::Vertical;
    return PlaneAlignment::NotAxisAligned;
}

}  // namespace engine::ar
