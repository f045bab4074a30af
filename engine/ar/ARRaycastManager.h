#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/ARRaycastHit.h"
#include "engine/ar/TrackableType.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {
class Camera;
}

namespace engine::ar {

// Casts rays against what the AR service tracks (the planes of every plane
// manager). A screen point is taken through `camera`, else the camera of the
// scene's AR camera manager, else the main camera.
class ARRaycastManager : public Component {
public:
    Ref<Camera> camera;

    // Clears `hits`, then fills it with what the ray meets among the kinds
    // asked for, nearest first (one hit per plane, of its most exact kind).
    // True when anything was hit.
    bool Raycast(const glm::vec2& screenPoint, std::vector<ARRaycastHit>& hits,
                 TrackableType kinds = TrackableType::All) const;
    bool Raycast(const Ray& ray, std::vector<ARRaycastHit>& hits,
                 TrackableType kinds = TrackableType::All) const;

    // The camera screen points are taken through (nullptr when there is none).
    Camera* RaycastCamera() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine::ar
