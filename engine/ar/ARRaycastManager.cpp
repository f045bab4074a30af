/*
 * Finds the tracked planes that a ray or a screen point meets. The screen-point Raycast picks a
 * camera, turns the point into a ray and hands over to the ray version. That one asks the planes
 * of every plane manager in turn and sorts their hits by distance.
 */
#include "engine/ar/ARRaycastManager.h"

#include <algorithm>

#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine::ar {

Camera* ARRaycastManager::RaycastCamera() const {
    if (camera) return camera.Get();
    // The first manager that has a camera wins; those without one are passed over.
    for (auto* manager : GameObject::FindObjectsOfType<ARCameraManager>())
        if (auto* c = manager->GetCamera()) return c;
    return Camera::Main();
}

bool ARRaycastManager::Raycast(const glm::vec2& screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType kinds) const {
    // Cleared here too, so that the return without a camera leaves no hits from an earlier call.
    hits.clear();
    Camera* cam = RaycastCamera();
    if (!cam) return false;
    return Raycast(cam->ScreenPointToRay(screenPoint), hits, kinds);
}

bool ARRaycastManager::Raycast(const Ray& ray, std::vector<ARRaycastHit>& hits, TrackableType kinds) const {
    hits.clear();
    for (auto* manager : GameObject::FindObjectsOfType<ARPlaneManager>()) {
        for (auto* plane : manager->Trackables()) {
            // A plane about to be destroyed can still be listed by its manager.
            if (plane->GetGameObject()->DestroyPending()) continue;
            auto hit = plane->Raycast(ray, kinds);
            if (!hit) continue;
            ARRaycastHit h;
            h.pose = hit->pose;
            h.distance = hit->distance;
            h.hitType = hit->hitType;
            h.trackableId = plane->GetTrackableId();
            h.trackable = Ref<ARPlane>(plane);
            hits.push_back(std::move(h));
        }
    }
    // Stable, so planes at equal distance stay in the order they were gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
    return !hits.empty();
}

void ARRaycastManager::VisitFields(FieldVisitor& v) {
    v.Field("camera", camera);
}

}  // namespace engine::ar
