/*
 * Keeps one detected plane in step with the service's reports and answers ray hits against it.
 * Apply moves the object and, when the outline changed, derives the bounding rectangle and the
 * mesh from it; Raycast and ContainsLocal then read that same outline and rectangle. Outline,
 * rectangle and mesh all live in the object's local x/z, so a change of pose alone needs no
 * rebuild.
 */
#include "engine/ar/ARPlane.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine::ar {

// The bounding rectangle's centre can differ from the object's position, so it is carried from
// local x/z into the world.
glm::vec3 ARPlane::Center() const {
    return GetTransform()->TransformPoint({boundsCenter_.x, 0.0f, boundsCenter_.y});
}

glm::vec3 ARPlane::Normal() const {
    return GetTransform()->Up();
}

Pose ARPlane::GetPose() const {
    return {GetTransform()->Position(), GetTransform()->Rotation()};
}

bool ARPlane::ContainsLocal(const glm::vec2& p) const {
    // Even-odd rule: any simple outline, convex or not.
    bool inside = false;
    const size_t n = boundary_.size();
    // Edge j to i closes the outline by starting at the last point. With no points n - 1 wraps
    // around, but the loop never runs and the answer is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2& a = boundary_[i];
        const glm::vec2& b = boundary_[j];
        // Counts edges crossing the point's y to its right. The strict comparison gives a shared
        // corner to one side only and skips level edges, so the division below never meets zero.
        // For a square from 0 to 2 and the point (1, 1), only the edge at x = 2 counts, so it is
        // inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::optional<ARPlane::Hit> ARPlane::Raycast(const Ray& ray, TrackableType kinds) const {
    if (!HasAny(kinds, TrackableType::Planes)) return std::nullopt;
    const Transform* t = GetTransform();
    const glm::vec3 normal = t->Up();
    const glm::vec3 origin = t->Position();
    const float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    const float distance = glm::dot(origin - ray.origin, normal) / denom;
    // Written as a negated test so that NaN is refused along with hits behind the ray's start.
    if (!(distance >= 0.0f) || !std::isfinite(distance)) return std::nullopt;
    const glm::vec3 point = ray.GetPoint(distance);
    // The point in the plane's own x/z, without its scale.
    const glm::vec3 local = glm::inverse(t->Rotation()) * (point - origin);
    const glm::vec2 p(local.x, local.z);

    Hit hit;
    hit.distance = distance;
    hit.pose = {point, t->Rotation()};
    if (HasAny(kinds, TrackableType::PlaneWithinPolygon) && !boundary_.empty() && ContainsLocal(p)) {
        hit.hitType = TrackableType::PlaneWithinPolygon;
        return hit;
    }
    // Reached when the outline was missed or not asked for: a point in the notch of an L-shaped
    // outline can still hit here.
    const glm::vec2 d = glm::abs(p - boundsCenter_);
    if (HasAny(kinds, TrackableType::PlaneWithinBounds) && !boundary_.empty() && d.x <= extents_.x &&
        d.y <= extents_.y) {
        hit.hitType = TrackableType::PlaneWithinBounds;
        return hit;
    }
    if (HasAny(kinds, TrackableType::PlaneWithinInfinity)) {
        hit.hitType = TrackableType::PlaneWithinInfinity;
        return hit;
    }
    return std::nullopt;
}

void ARPlane::Apply(const ARPlaneData& data) {
    reported_ = data;
    id_ = data.id;
    alignment_ = data.alignment;
    GetTransform()->SetPositionAndRotation(data.pose.position, data.pose.rotation);
    if (boundary_ != data.boundary) {
        boundary_ = data.boundary;
        // The bounds start at the first point, not at zero, which would stretch them to the
        // origin: x from 2 to 4 gives centre 3 and extent 1, not 2 and 2.
        glm::vec2 lo(0.0f), hi(0.0f);
        if (!boundary_.empty()) {
            lo = hi = boundary_.front();
            for (const auto& b : boundary_) {
                lo = glm::min(lo, b);
                hi = glm::max(hi, b);
            }
        }
        extents_ = (hi - lo) * 0.5f;
        boundsCenter_ = (hi + lo) * 0.5f;
        RebuildMesh();
    }
}

void ARPlane::RebuildMesh() {
    auto* filter = GetGameObject()->GetComponent<MeshFilter>();
    // An outline of fewer than three points has no area, and the filter is left as it was.
    if (!filter || boundary_.size() < 3) return;
    if (!mesh_) {
        // The mesh is made once, handed to the World and refilled on later rebuilds.
        mesh_ = Ref<Mesh>(static_cast<Mesh*>(World::Current().AdoptAsset(std::make_unique<Mesh>())));
        mesh_->SetName("ARPlane mesh");
    }
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    for (const auto& b : boundary_) {
        vertices.emplace_back(b.x, 0.0f, b.y);
        normals.emplace_back(0.0f, 1.0f, 0.0f);
        uv.emplace_back(b.x, b.y);  // one texture repeat per metre
    }
    std::vector<std::uint32_t> triangles;
    // Five points give the fan (0, 1, 2), (0, 2, 3), (0, 3, 4).
    for (std::uint32_t i = 1; i + 1 < boundary_.size(); ++i) {
        // Wind every triangle counter-clockwise seen from the normal's side.
        const glm::vec3 n = glm::cross(vertices[i] - vertices[0], vertices[i + 1] - vertices[0]);
        // Tested per triangle, so the outline may run either way round: (0, 0), (1, 0), (1, 1)
        // gives n.y = -1 and is stored as 0, 2, 1.
        if (n.y >= 0.0f)
            triangles.insert(triangles.end(), {0u, i, i + 1});
        else
            triangles.insert(triangles.end(), {0u, i + 1, i});
    }
    // Old indices go first, so they never point past a shorter new vertex list.
    mesh_->SetTriangles({});
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUV(std::move(uv));
    mesh_->SetTriangles(std::move(triangles));
    mesh_->RecalculateBounds();
    filter->SetSharedMesh(mesh_.Get());
}

void ARPlane::OnDestroy() {
    // The World adopted the mesh, so the plane asks for its destruction itself.
    if (mesh_) Destroy(mesh_.Get());
}

}  // namespace engine::ar
