#pragma once

#include "app/frame/SingletonComponent.h"

namespace engine::ar {
class AROcclusionManager;
class ARRaycastManager;
}  // namespace engine::ar

namespace mirova {

class ARBlackOut;
class ARController;
class ARFocusSquare;
class LightEstimationCustom;
class PlaneOcclusionSwitcher;

// The AR scene's AR objects, placed in the scene and found (never made) with
// Instance(false); the AR states of this and the QR-event scene reach them here.
class ARComponents : public SingletonComponent<ARComponents> {
public:
    engine::Ref<engine::ar::ARRaycastManager> arRaycastManager;
    engine::Ref<engine::ar::AROcclusionManager> arOcclusionManager;
    engine::Ref<PlaneOcclusionSwitcher> planeOcclusionSwitcher;
    engine::Ref<mirova::ARController> arController;
    engine::Ref<mirova::ARBlackOut> arBlackOut;
    engine::Ref<mirova::ARFocusSquare> ARFocusSquare;
    engine::Ref<LightEstimationCustom> lightEstimationCustom;

    engine::ar::ARRaycastManager* GetARRaycastManager() const { return arRaycastManager.Get(); }
    engine::ar::AROcclusionManager* GetAROcclusionManager() const { return arOcclusionManager.Get(); }
    PlaneOcclusionSwitcher* GetPlaneOcclusionSwitcher() const { return planeOcclusionSwitcher.Get(); }
    mirova::ARController* GetARController() const { return arController.Get(); }
    mirova::ARBlackOut* GetARBlackOut() const { return arBlackOut.Get(); }
    mirova::ARFocusSquare* GetARFocusSquare() const { return ARFocusSquare.Get(); }
    LightEstimationCustom* GetLightEstimationCustom() const { return lightEstimationCustom.Get(); }

    void ActivationARFocusSquareObject();
    void InvalidationARFocusSquareObject();

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
