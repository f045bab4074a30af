#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/PlaneAlignment.h"
#include "engine/ar/Pose.h"
#include "engine/ar/TrackableType.h"

namespace engine::ar {

// A plane as the AR service reports it in one frame.
struct ARPlaneData {
    TrackableId id;
    Pose pose;                        // the centre; the plane's local +y is its normal
    std::vector<glm::vec2> boundary;  // the outline in the plane's own x/z
    PlaneAlignment alignment = PlaneAlignment::None;
    bool operator==(const ARPlaneData&) const = default;
};

}  // namespace engine::ar
