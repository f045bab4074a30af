#pragma once

#include <map>
#include <vector>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARSystem.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EnumField.h"

namespace engine {
class Material;
class Template;
}  // namespace engine

namespace engine::ar {

// Which planes the manager reports, as bits.
enum class PlaneDetectionMode { None = 0, Horizontal = 1, Vertical = 2, Everything = 3 };

// What changed among the tracked planes in one frame. Removed planes are
// still alive (their objects go at the end of the frame).
struct ARPlanesChangedEventArgs {
    std::vector<ARPlane*> added;
    std::vector<ARPlane*> updated;
    std::vector<ARPlane*> removed;
};

// Follows the planes the AR service detects: one object per plane under the
// manager's object, made from `planePrefab` (a template; without one a bare
// object with a mesh filter and renderer), carrying an ARPlane. When
// `planeMaterial` is set, every plane's renderer draws with that one shared
// material, so changing it changes every plane, present and future.
// While disabled it reports no changes and keeps its planes as they were.
class ARPlaneManager : public Component, public ARFrameListener {
public:
    Ref<Template> planePrefab;
    Ref<Material> planeMaterial;
    PlaneDetectionMode requestedDetectionMode = PlaneDetectionMode::Everything;

    const Subject<ARPlanesChangedEventArgs>& PlanesChanged() const { return planesChanged_; }
    // The tracked planes, in the order they were first detected.
    std::vector<ARPlane*> Trackables() const;
    int TrackableCount() const { return static_cast<int>(order_.size()); }
    ARPlane* GetPlane(TrackableId id) const;
    Material* PlaneMaterial() const { return planeMaterial.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;
    void OnARFrame(ARProvider& provider) override;

private:
    ARPlane* MakePlane(const ARPlaneData& data);
    bool Wanted(PlaneAlignment alignment) const;

    Subject<ARPlanesChangedEventArgs> planesChanged_;
    std::map<TrackableId, Ref<ARPlane>> planes_;
    std::vector<TrackableId> order_;
};

}  // namespace engine::ar

MIROVA_NAMED_ENUM_FIELD(engine::ar::PlaneDetectionMode, "None", "Horizontal", "Vertical", "Everything");
