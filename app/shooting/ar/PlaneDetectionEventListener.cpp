/*
 * Turns a start-button event into a state transition. OnStateBegin subscribes afresh on each entry
 * and OnStateEnd drops the subscription; with no panel or stream, the state makes no transition of
 * its own.
 */
#include "app/shooting/ar/PlaneDetectionEventListener.h"

#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARSceneObjects.h"

namespace mirova {

void PlaneDetectionEventListener::OnStateBegin() {
    subscription_.Dispose();
    auto* view = ARSceneObjects::PlaneDetection("PlaneDetectionEventListener");
    const auto* stream = view ? view->OnStartARButtonChanged() : nullptr;
    if (!stream) return;
    engine::Ref<PlaneDetectionEventListener> self(this);
    // The event's value is ignored: any event counts as a press.
    subscription_ = stream->Subscribe([self](const bool&) {
        if (auto* s = self.Get()) s->Transition(s->StartARButtonChanged);
    });
}

void PlaneDetectionEventListener::OnStateEnd() {
    subscription_.Dispose();
}

}  // namespace mirova
