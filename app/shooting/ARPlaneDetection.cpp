/*
 * Turns presses of the anchor panel's start button into values on a stream. Awake binds the
 * button, Start makes the stream and OnDestroy completes it, so the stream is missing between the
 * first two.
 */
#include "app/shooting/ARPlaneDetection.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace mirova {

void ARPlaneDetection::PushStartARButton() {
    if (pushStartARButtonSubject) pushStartARButtonSubject->OnNext(true);
}

void ARPlaneDetection::BindStartButton() {
    if (bound_) return;
    auto* anchor = arAnchorPanel.Get();
    if (!anchor) return;
    // Set only once an anchor panel is found, so a call without one leaves the binding open to a
    // later call.
    bound_ = true;
    engine::Ref<ARPlaneDetection> self(this);
    BindButton(anchor->startUIButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushStartARButton();
    });
}

void ARPlaneDetection::Awake() {
    BindStartButton();
}

void ARPlaneDetection::Start() {
    if (!pushStartARButtonSubject) pushStartARButtonSubject.emplace();
}

void ARPlaneDetection::OnDestroy() {
    if (pushStartARButtonSubject) pushStartARButtonSubject->OnCompleted();
}

void ARPlaneDetection::VisitFields(engine::FieldVisitor& v) {
    v.Field("arAnchorPanel", arAnchorPanel);
}

}  // namespace mirova
