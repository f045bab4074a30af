/*
 * Mirrors the provider's point clouds as game objects. OnARFrame compares the frame's report with
 * clouds_ (id to component) and order_ (ids in the order first seen), drops what is no longer
 * reported, makes or updates the rest, and sends at most one event. clouds_ and order_ hold the
 * same ids, so an id must enter or leave both together. OnEnable and OnDisable add and remove the
 * manager as a listener for those frames.
 */
#include "engine/ar/ARPointCloudManager.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace engine::ar {

std::vector<ARPointCloud*> ARPointCloudManager::Trackables() const {
    std::vector<ARPointCloud*> out;
    for (const auto& id : order_)
        if (auto it = clouds_.find(id); it != clouds_.end() && it->second) out.push_back(it->second.Get());
    return out;
}

void ARPointCloudManager::OnEnable() {
    ARSystem::Current().AddListener(this, ARSystem::kPointCloudsOrder);
}

void ARPointCloudManager::OnDisable() {
    // There may be no AR system left by now; then there is nothing to leave.
    if (auto* system = ARSystem::CurrentOrNull()) system->RemoveListener(this);
}

void ARPointCloudManager::OnDestroy() {
    changed_.OnCompleted();
}

void ARPointCloudManager::VisitFields(FieldVisitor& v) {
    v.Field("pointCloudPrefab", pointCloudPrefab);
}

ARPointCloud* ARPointCloudManager::MakeCloud(const ARPointCloudData& data) {
    GameObject* go = nullptr;
    if (pointCloudPrefab) {
        // A template that throws is logged and leaves go null, so the cloud still gets a bare
        // object below.
        try {
            go = Instantiate(*pointCloudPrefab, GetTransform());
        } catch (const std::exception& e) {
            Log::Error("the AR point-cloud template \"{}\" cannot be made: {}", pointCloudPrefab->Path(),
                       e.what());
        }
    }
    if (!go) go = GameObject::Create("ARPointCloud", GetTransform());
    go->SetName(fmt::format("{} {}", go->Name(), data.id.subId1));
    ARPointCloud* cloud = go->GetComponent<ARPointCloud>();
    if (!cloud) cloud = go->AddComponent<ARPointCloud>();
    cloud->Apply(data);
    return cloud;
}

void ARPointCloudManager::OnARFrame(ARProvider& provider) {
    if (!IsActiveAndEnabled()) return;
    ARPointCloudChangedEventArgs args;
    // Keyed by id, so clouds new in the same frame are added in id order, and of two entries with
    // one id the first counts. The pointers lead into the provider's list and are used within this
    // call only.
    std::map<TrackableId, const ARPointCloudData*> reported;
    for (const auto& data : provider.PointClouds()) reported.emplace(data.id, &data);
    for (auto it = order_.begin(); it != order_.end();) {
        if (reported.contains(*it)) {
            ++it;
            continue;
        }
        // A cloud whose object was already destroyed has no component to report, so its id is
        // dropped without an entry in `removed`.
        if (ARPointCloud* cloud = clouds_[*it].Get()) {
            args.removed.push_back(cloud);
            Destroy(cloud->GetGameObject());
        }
        clouds_.erase(*it);
        it = order_.erase(it);
    }
    for (const auto& [id, data] : reported) {
        auto it = clouds_.find(id);
        // Still reported, but its object was destroyed elsewhere: forget the id, so that the cloud
        // is made anew, listed last and sent as added.
        if (it != clouds_.end() && !it->second) {
            clouds_.erase(it);
            std::erase(order_, id);
            it = clouds_.end();
        }
        if (it == clouds_.end()) {
            ARPointCloud* cloud = MakeCloud(*data);
            clouds_.emplace(id, Ref<ARPointCloud>(cloud));
            order_.push_back(id);
            args.added.push_back(cloud);
        } else if (it->second->Reported() != *data) {
            it->second->Apply(*data);
            args.updated.push_back(it->second.Get());
        }
    }
    if (!args.added.empty() || !args.updated.empty() || !args.removed.empty()) changed_.OnNext(args);
}

}  // namespace engine::ar
