/*
 * Creates the three camera movers for the display on the same object and feeds each from its own
 * gesture stream. Start must run before touches have an effect, while ResetPosition can be called
 * at any time and passes over movers that are not built yet.
 */
#include "app/characters/touch/VrmMover.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/characters/touch/TouchDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void VrmMover::Start() {
    ICharacterVrmDisplay* display = GetGameObject()->GetComponent<ICharacterVrmDisplay>();
    characterVrmDisplay.Set(display);
    // Built before the detector is looked up, so ResetPosition works even when touches are not
    // wired.
    vrmPanMover = std::make_unique<VrmPanMover>(display);
    vrmScaleMover = std::make_unique<VrmScaleMover>(display);
    vrmDoubleTapMover = std::make_unique<VrmDoubleTapMover>(display);
    TouchDetector* detector = TouchDetector::Instance(false);
    if (!detector) {
        engine::Log::Warning("VrmMover on \"{}\": there is no TouchDetector, so touches move nothing",
                             GetGameObject()->HierarchyPath());
        return;
    }
    VrmPanMover* pan = vrmPanMover.get();
    VrmScaleMover* scale = vrmScaleMover.get();
    VrmDoubleTapMover* doubleTap = vrmDoubleTapMover.get();
    // The callback holds a raw mover pointer while the detector lives on across scenes, so the
    // subscription is tied to this object's lifetime.
    detector->OnPanUpdated().Subscribe([pan](const PanGesture& g) { pan->Invoke(g); }).AddTo(GetGameObject());
    detector->OnScaleUpdated()
        .Subscribe([scale](const ScaleGesture& g) { scale->Invoke(g); })
        .AddTo(GetGameObject());
    detector->OnDoublePanUpdated()
        .Subscribe([doubleTap](const DoubleTapGesture& g) { doubleTap->Invoke(g); })
        .AddTo(GetGameObject());
}

void VrmMover::ResetPosition() {
    if (vrmPanMover) vrmPanMover->ResetPosition();
    if (vrmScaleMover) vrmScaleMover->SetAndPrepareByDistance(VrmScaleMover::DEFAULT_DISTANCE);
    if (vrmDoubleTapMover) vrmDoubleTapMover->ResetPosition();
}

}  // namespace mirova
