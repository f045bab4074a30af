#pragma once

#include <memory>

#include "app/characters/IVrmMover.h"
#include "app/characters/touch/VrmARInitializeMover.h"
#include "app/characters/touch/VrmARPanMover.h"
#include "app/characters/touch/VrmDoubleTapMover.h"
#include "app/characters/touch/VrmTapMoverForAr.h"
#include "app/frame/InterfaceRef.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

namespace mirova {

class ICharacterVrmDisplay;

// The AR viewport's touch mover, on the viewport's own object. In AR mode the
// character moves, not the camera: StartUp builds the movers and wires the
// resident touch detector's taps (place the character on a tapped floor) and
// pans (turn it); StartUpQr builds the same movers without wiring any
// gesture. Either way GetVrmARInitializeMover() then places the character.
//
// A second StartUp replaces the first one's movers and subscriptions, so
// each tap and pan is applied once however often the scene starts up.
class VrmARMover : public engine::Component, public IVrmMover {
public:
    InterfaceRef<ICharacterVrmDisplay> characterVrmDisplay;
    std::unique_ptr<VrmTapMoverForAr> vrmTapMoverForAr;
    std::unique_ptr<VrmARPanMover> vrmARPanMover;
    // Kept empty: AR mode has no two-finger drag.
    std::unique_ptr<VrmDoubleTapMover> vrmDoubleTapMover;
    std::unique_ptr<VrmARInitializeMover> vrmARInitializeMover;
    // Kept empty: the ray-cast manager comes with StartUp instead.
    engine::Ref<engine::ar::ARRaycastManager> arRayCastManager;

    void StartUp(engine::ar::ARRaycastManager* arRaycastManager);
    void StartUpQr(engine::ar::ARRaycastManager* arRaycastManager);
    // nullptr until StartUp or StartUpQr has run.
    VrmARInitializeMover* GetVrmARInitializeMover() const { return vrmARInitializeMover.get(); }
    // The character stays where it is.
    void ResetPosition() override {}

    void OnDestroy() override;

private:
    void Build(engine::ar::ARRaycastManager* arRaycastManager);

    engine::CompositeDisposable subscriptions_;
};

}  // namespace mirova
