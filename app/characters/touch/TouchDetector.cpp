/*
 * Turns the state callbacks of the recognizers into gesture records for subscribers. Start builds
 * the recognizers, each bound to one private handler, and gives them to the gesture host. A
 * handler lets through only the states its stream carries, then builds a record from the
 * recognizer and pushes it to the subject, if a reader has caused that subject to exist.
 */
#include "app/characters/touch/TouchDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

// The subject is made once and lives inside this object, so later calls return the same one and
// the reference must not outlive the detector. No recognizer is needed, so subscribing works
// before Start has run.
const engine::Subject<ScaleGesture>& TouchDetector::OnScaleUpdated() {
    if (!scaleUpdatedSubject) scaleUpdatedSubject.emplace();
    return *scaleUpdatedSubject;
}

const engine::Subject<PanGesture>& TouchDetector::OnPanUpdated() {
    if (!panUpdatedSubject) panUpdatedSubject.emplace();
    return *panUpdatedSubject;
}

const engine::Subject<TapGesture>& TouchDetector::OnTapUpdated() {
    if (!tapUpdatedSubject) tapUpdatedSubject.emplace();
    return *tapUpdatedSubject;
}

const engine::Subject<DoubleTapGesture>& TouchDetector::OnDoublePanUpdated() {
    if (!doublePanUpdatedSubject) doublePanUpdatedSubject.emplace();
    return *doublePanUpdatedSubject;
}

void TouchDetector::Start() {
    engine::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
    scaleGesture = MakeScaleGestureRecognizer();
    panGesture = MakePanGestureRecognizer();
    // The pan recognizer has to exist by now, because the tap recognizer is set up with a pointer
    // to it.
    tapGesture = MakeTapGestureRecognizer(panGesture);
    doublePanGesture = MakeDoublePanGestureRecognizer();
    GestureHost* host = GetGameObject()->GetComponent<GestureHost>();
    if (!host) host = GetGameObject()->AddComponent<GestureHost>();
    gestureHost = engine::Ref<GestureHost>(host);
    host->AddGesture(scaleGesture);
    host->AddGesture(panGesture);
    host->AddGesture(tapGesture);
    host->AddGesture(doublePanGesture);
}

std::shared_ptr<ScaleGestureRecognizer> TouchDetector::MakeScaleGestureRecognizer() {
    auto g = std::make_shared<ScaleGestureRecognizer>();
    // The callback holds a plain this, so it must not run once the detector is gone.
    g->StateUpdated = [this](GestureRecognizer& r) { ScaleUpdated(r); };
    return g;
}

std::shared_ptr<PanGestureRecognizer> TouchDetector::MakePanGestureRecognizer() {
    auto g = std::make_shared<PanGestureRecognizer>();
    // Equal limits of one keep this pan apart from the two-finger one, which uses the same class
    // with both limits at two.
    g->MinimumNumberOfTouchesToTrack = 1;
    g->MaximumNumberOfTouchesToTrack = 1;
    g->StateUpdated = [this](GestureRecognizer& r) { PanUpdated(r); };
    return g;
}

std::shared_ptr<TapGestureRecognizer> TouchDetector::MakeTapGestureRecognizer(
    const std::shared_ptr<PanGestureRecognizer>& pan) {
    auto g = std::make_shared<TapGestureRecognizer>();
    g->ClearTrackedTouchesOnEndOrFail = true;
    g->AllowSimultaneousExecution(pan.get());
    g->StateUpdated = [this](GestureRecognizer& r) { TapUpdated(r); };
    return g;
}

std::shared_ptr<PanGestureRecognizer> TouchDetector::MakeDoublePanGestureRecognizer() {
    auto g = std::make_shared<PanGestureRecognizer>();
    g->MinimumNumberOfTouchesToTrack = 2;
    // At most two: a third finger ends the drag.
    g->MaximumNumberOfTouchesToTrack = 2;
    g->StateUpdated = [this](GestureRecognizer& r) { DoublePanUpdated(r); };
    return g;
}

void TouchDetector::ScaleUpdated(GestureRecognizer& gestureRecognizer) {
    if (gestureRecognizer.State() == GestureRecognizerState::Executing && scaleUpdatedSubject)
        scaleUpdatedSubject->OnNext(ScaleGesture::InstanceByGestureRecognizer(*scaleGesture));
}

void TouchDetector::PanUpdated(GestureRecognizer& gestureRecognizer) {
    if (gestureRecognizer.State() == GestureRecognizerState::Executing && panUpdatedSubject)
        panUpdatedSubject->OnNext(PanGesture::InstanceByGestureRecognizer(*panGesture));
}

// A tap counts only once it is complete, so Ended is the state passed on here, where the drags and
// the pinch pass on Executing.
void TouchDetector::TapUpdated(GestureRecognizer& gestureRecognizer) {
    if (gestureRecognizer.State() == GestureRecognizerState::Ended && tapUpdatedSubject)
        tapUpdatedSubject->OnNext(TapGesture::InstanceByGestureRecognizer(*tapGesture));
}

void TouchDetector::DoublePanUpdated(GestureRecognizer& gestureRecognizer) {
    const auto s = gestureRecognizer.State();
    // Began has to pass as well: VrmDoubleTapMover takes its anchor point from that record, and
    // without it would measure the drag from the previous anchor.
    if ((s == GestureRecognizerState::Executing || s == GestureRecognizerState::Began) &&
        doublePanUpdatedSubject)
        doublePanUpdatedSubject->OnNext(DoubleTapGesture::InstanceByGestureRecognizer(*doublePanGesture));
}

}  // namespace mirova
