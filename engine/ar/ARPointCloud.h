#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/ARPointCloudData.h"
#include "engine/core/Component.h"

namespace engine::ar {

// One cloud of tracked feature points, on the object the point-cloud manager
// made for it. Positions are in world space.
class ARPointCloud : public Component {
public:
    TrackableId GetTrackableId() const { return reported_.id; }
    const std::vector<glm::vec3>& Positions() const { return reported_.positions; }
    const ARPointCloudData& Reported() const { return reported_; }
    void Apply(const ARPointCloudData& data) { reported_ = data; }

private:
    ARPointCloudData reported_;
};

}  // namespace engine::ar
