#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/ARPlaneData.h"
#include "engine/ar/PlaneAlignment.h"
#include "engine/ar/Pose.h"
#include "engine/ar/TrackableType.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {
class Mesh;
}

namespace engine::ar {

// One detected plane, on the object the plane manager made for it. Its
// object stands at the plane's centre, its local +y the plane's normal; the
// outline lies in the object's x/z. When the object has a MeshFilter the
// plane keeps a mesh of its outline in it (a fan from the first point, so a
// convex outline draws exactly).
class ARPlane : public Component {
public:
    struct Hit {
        float distance = 0.0f;  // along the ray
        Pose pose;              // the point met, with the plane's rotation
        TrackableType hitType = TrackableType::None;
    };

    TrackableId GetTrackableId() const { return id_; }
    PlaneAlignment Alignment() const { return alignment_; }
    const std::vector<glm::vec2>& Boundary() const { return boundary_; }
    // Half the size of the outline's bounding rectangle, in the plane's x/z.
    glm::vec2 Extents() const { return extents_; }
    // The centre of the bounding rectangle, in the plane's x/z.
    glm::vec2 BoundsCenter() const { return boundsCenter_; }
    glm::vec3 Center() const;
    glm::vec3 Normal() const;
    Pose GetPose() const;

    // Where `ray` meets this plane within the kinds asked for, the most
    // exact kind first: within the outline, within the bounding rectangle,
    // anywhere on the infinite plane. Either side of the plane counts; a
    // ray along the plane or pointing away meets nothing.
    std::optional<Hit> Raycast(const Ray& ray, TrackableType kinds) const;
    // Whether a point of the plane's x/z lies inside the outline.
    bool ContainsLocal(const glm::vec2& p) const;

    // The service's last report of this plane.
    const ARPlaneData& Reported() const { return reported_; }
    // Takes the service's report: moves the object and rebuilds the mesh.
    void Apply(const ARPlaneData& data);

    void OnDestroy() override;

private:
    void RebuildMesh();

    ARPlaneData reported_;
    TrackableId id_;
    PlaneAlignment alignment_ = PlaneAlignment::None;
    std::vector<glm::vec2> boundary_;
    glm::vec2 extents_{0.0f};
    glm::vec2 boundsCenter_{0.0f};
    Ref<Mesh> mesh_;
};

}  // namespace engine::ar
