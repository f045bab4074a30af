#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/TrackableType.h"

namespace engine::ar {

// Feature points the AR service tracks, as one cloud, in world space.
struct ARPointCloudData {
    TrackableId id;
    std::vector<glm::vec3> positions;
    bool operator==(const ARPointCloudData&) const = default;
};

}  // namespace engine::ar
