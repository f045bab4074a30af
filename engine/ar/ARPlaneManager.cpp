/*
 * Turns the service's per-frame list of planes into scene objects and announces the differences.
 * OnARFrame filters the reports by detection mode, drops planes no longer reported, then creates
 * or updates the rest and sends at most one event. planes_ finds a plane by id while order_
 * remembers the order of detection, so both must change together. Their references can go empty
 * when other code destroys an object, which the lookups and the next frame allow for.
 */
#include "engine/ar/ARPlaneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine::ar {

std::vector<ARPlane*> ARPlaneManager::Trackables() const {
    std::vector<ARPlane*> out;
    for (const auto& id : order_)
        if (auto it = planes_.find(id); it != planes_.end() && it->second) out.push_back(it->second.Get());
    return out;
}

ARPlane* ARPlaneManager::GetPlane(TrackableId id) const {
    auto it = planes_.find(id);
    return it == planes_.end() ? nullptr : it->second.Get();
}

void ARPlaneManager::OnEnable() {
    ARSystem::Current().AddListener(this, ARSystem::kPlanesOrder);
}

void ARPlaneManager::OnDisable() {
    if (auto* system = ARSystem::CurrentOrNull()) system->RemoveListener(this);
}

void ARPlaneManager::OnDestroy() {
    planesChanged_.OnCompleted();
}

void ARPlaneManager::VisitFields(FieldVisitor& v) {
    v.Field("planePrefab", planePrefab);
    v.Field("planeMaterial", planeMaterial);
    v.Field("requestedDetectionMode", requestedDetectionMode);
}

bool ARPlaneManager::Wanted(PlaneAlignment alignment) const {
    const int mode = static_cast<int>(requestedDetectionMode);
    const bool horizontal = IsHorizontal(alignment);
    // Every alignment that is not horizontal is judged by the vertical bit.
    return horizontal ? (mode & static_cast<int>(PlaneDetectionMode::Horizontal)) != 0
                      : (mode & static_cast<int>(PlaneDetectionMode::Vertical)) != 0;
}

ARPlane* ARPlaneManager::MakePlane(const ARPlaneData& data) {
    GameObject* go = nullptr;
    if (planePrefab) {
        try {
            go = Instantiate(*planePrefab, GetTransform());
        } catch (const std::exception& e) {
            Log::Error("the AR plane template \"{}\" cannot be made: {}", planePrefab->Path(), e.what());
        }
    }
    if (!go) {
        go = GameObject::Create("ARPlane", GetTransform());
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
    }
    go->SetName(fmt::format("{} {}", go->Name(), data.id.subId1));
    if (auto* renderer = go->GetComponent<MeshRenderer>(); renderer && planeMaterial)
        renderer->SetSharedMaterial(planeMaterial.Get());
    // A template may already carry an ARPlane, which is then used instead of adding a second.
    ARPlane* plane = go->GetComponent<ARPlane>();
    if (!plane) plane = go->AddComponent<ARPlane>();
    // Comes after the mesh filter is in place, because Apply builds the mesh only if it finds one
    // and only when the outline changes.
    plane->Apply(data);
    return plane;
}

void ARPlaneManager::OnARFrame(ARProvider& provider) {
    if (!IsActiveAndEnabled()) return;
    ARPlanesChangedEventArgs args;
    // Points into the provider's list, and emplace keeps the first report when an id appears
    // twice.
    std::map<TrackableId, const ARPlaneData*> reported;
    for (const auto& data : provider.Planes())
        if (Wanted(data.alignment)) reported.emplace(data.id, &data);

    // Planes that the detection mode no longer wants are absent from the reported map too, so
    // narrowing the mode removes existing ones.
    for (auto it = order_.begin(); it != order_.end();) {
        if (reported.contains(*it)) {
            ++it;
            continue;
        }
        if (ARPlane* plane = planes_[*it].Get()) {
            args.removed.push_back(plane);
            Destroy(plane->GetGameObject());
        }
        // Erased by id before order_, since erasing there invalidates the iterator that holds the
        // id.
        planes_.erase(*it);
        it = order_.erase(it);
    }
    for (const auto& data : provider.Planes()) {
        auto found = reported.find(data.id);
        // Comparing addresses skips unwanted planes and later duplicates of an id. It relies on
        // Planes() giving the same storage in both loops.
        if (found == reported.end() || found->second != &data) continue;
        auto it = planes_.find(data.id);
        if (it != planes_.end() && !it->second) {
            // Someone destroyed the plane's object: it counts as new again.
            planes_.erase(it);
            std::erase(order_, data.id);
            it = planes_.end();
        }
        if (it == planes_.end()) {
            ARPlane* plane = MakePlane(data);
            planes_.emplace(data.id, Ref<ARPlane>(plane));
            order_.push_back(data.id);
            args.added.push_back(plane);
            // MakePlane has already applied the data, so a new plane is not listed as updated as
            // well.
            continue;
        }
        ARPlane* plane = it->second.Get();
        if (plane->Reported() != data) {
            plane->Apply(data);
            args.updated.push_back(plane);
        }
    }
    // Sent last, so subscribers who query the manager see the new state; a frame without changes
    // sends nothing.
    if (!args.added.empty() || !args.updated.empty() || !args.removed.empty()) planesChanged_.OnNext(args);
}

}  // namespace engine::ar
