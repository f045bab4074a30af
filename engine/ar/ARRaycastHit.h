#pragma once

#include "engine/ar/Pose.h"
#include "engine/ar/TrackableType.h"
#include "engine/core/Object.h"

namespace engine::ar {

class ARPlane;

// One place a ray cast met a tracked thing.
struct ARRaycastHit {
    Pose pose;              // the point met, with the plane's rotation
    float distance = 0.0f;  // from the ray's origin
    TrackableType hitType = TrackableType::None;
    TrackableId trackableId;
    Ref<ARPlane> trackable;  // the plane met (empty once it is gone)

    ARPlane* Plane() const { return trackable.Get(); }
};

}  // namespace engine::ar
