/*
 * Builds the AR movers for the display on the same object and connects them to the touch streams.
 * Both start-up calls go through Build, which drops the earlier subscriptions and movers; only
 * StartUp then subscribes again.
 */
#include "app/characters/touch/VrmARMover.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/TouchDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void VrmARMover::Build(engine::ar::ARRaycastManager* arRaycastManager) {
    // The old movers go with their subscriptions, which must end first.
    subscriptions_.Clear();
    ICharacterVrmDisplay* display = GetGameObject()->GetComponent<ICharacterVrmDisplay>();
    characterVrmDisplay.Set(display);
    vrmTapMoverForAr = VrmTapMoverForAr::Instance(display, arRaycastManager);
    vrmARPanMover = std::make_unique<VrmARPanMover>(display);
    vrmARInitializeMover = std::make_unique<VrmARInitializeMover>(display);
}

void VrmARMover::StartUp(engine::ar::ARRaycastManager* arRaycastManager) {
    Build(arRaycastManager);
    // The movers are built by this point, so the character can still be placed when there is no
    // detector.
    TouchDetector* detector = TouchDetector::Instance(false);
    if (!detector) {
        engine::Log::Warning("VrmARMover on \"{}\": there is no TouchDetector, so touches move nothing",
                             GetGameObject()->HierarchyPath());
        return;
    }
    VrmTapMoverForAr* tap = vrmTapMoverForAr.get();
    VrmARPanMover* pan = vrmARPanMover.get();
    detector->OnTapUpdated().Subscribe([tap](const TapGesture& g) { tap->Invoke(g); }).AddTo(subscriptions_);
    detector->OnPanUpdated().Subscribe([pan](const PanGesture& g) { pan->Invoke(g); }).AddTo(subscriptions_);
}

// After an earlier StartUp this also ends the tap and pan wiring, because Build clears the
// subscriptions.
void VrmARMover::StartUpQr(engine::ar::ARRaycastManager* arRaycastManager) {
    Build(arRaycastManager);
}

// The detector outlives the scene, and its callbacks hold raw pointers to the movers owned here.
void VrmARMover::OnDestroy() {
    subscriptions_.Dispose();
}

}  // namespace mirova
