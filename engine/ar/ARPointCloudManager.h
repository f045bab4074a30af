#pragma once

#include <map>
#include <vector>

#include "engine/ar/ARPointCloud.h"
#include "engine/ar/ARSystem.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace engine {
class Template;
}

namespace engine::ar {

// What changed among the tracked point clouds in one frame; removed clouds
// are still alive (their objects go at the end of the frame).
struct ARPointCloudChangedEventArgs {
    std::vector<ARPointCloud*> added;
    std::vector<ARPointCloud*> updated;
    std::vector<ARPointCloud*> removed;
};

// Follows the feature-point clouds of the AR service: one object per cloud
// under the manager's object, from `pointCloudPrefab` (a template; without
// one a bare object), carrying an ARPointCloud. Deactivating a cloud's
// object hides it; the manager keeps following it. While disabled it
// reports nothing.
class ARPointCloudManager : public Component, public ARFrameListener {
public:
    Ref<Template> pointCloudPrefab;

    const Subject<ARPointCloudChangedEventArgs>& PointCloudsChanged() const { return changed_; }
    // The tracked clouds, in the order they were first reported.
    std::vector<ARPointCloud*> Trackables() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;
    void OnARFrame(ARProvider& provider) override;

private:
    ARPointCloud* MakeCloud(const ARPointCloudData& data);

    Subject<ARPointCloudChangedEventArgs> changed_;
    std::map<TrackableId, Ref<ARPointCloud>> clouds_;
    std::vector<TrackableId> order_;
};

}  // namespace engine::ar
