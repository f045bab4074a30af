/*
 * Holds the AR scene's shared objects for other code to fetch, and shows or hides the focus
 * square. An empty square reference is skipped.
 */
#include "app/shooting/ar/ARComponents.h"

#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/ARController.h"
#include "app/shooting/ar/ARFocusSquare.h"
#include "app/shooting/ar/LightEstimationCustom.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

// Switches the object that carries the focus square directly, without the comparison that
// ARFocusSquare::SetActive makes first.
void ARComponents::ActivationARFocusSquareObject() {
    if (auto* square = ARFocusSquare.Get()) square->GetGameObject()->SetActive(true);
}

void ARComponents::InvalidationARFocusSquareObject() {
    if (auto* square = ARFocusSquare.Get()) square->GetGameObject()->SetActive(false);
}

void ARComponents::VisitFields(engine::FieldVisitor& v) {
    // The base class visits its own fields first; without this call they would be left out.
    SingletonComponent<ARComponents>::VisitFields(v);
    v.Field("arRaycastManager", arRaycastManager);
    v.Field("arOcclusionManager", arOcclusionManager);
    v.Field("planeOcclusionSwitcher", planeOcclusionSwitcher);
    v.Field("arController", arController);
    v.Field("arBlackOut", arBlackOut);
    v.Field("ARFocusSquare", ARFocusSquare);
    v.Field("lightEstimationCustom", lightEstimationCustom);
}

}  // namespace mirova
