/*
 * Turns presses of the AR start button into a stream that other code can listen to. Awake, or
 * For() when it adds the view itself, binds the anchor panel's button to PushStartARButton, which
 * sends true to the subject. Start makes the subject unless For() already has, and OnDestroy
 * completes it so that listeners learn no more presses will come.
 */
#include "app/shooting/ar/ARPlaneDetectionView.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace mirova {

void ARPlaneDetectionView::PushStartARButton() {
    if (pushStartARButtonSubject) pushStartARButtonSubject->OnNext(true);
}

ARPlaneDetectionView* ARPlaneDetectionView::For(ARPlaneDetection* panel) {
    if (!panel) return nullptr;
    if (auto* view = dynamic_cast<ARPlaneDetectionView*>(panel)) return view;
    auto* go = panel->GetGameObject();
    // Later calls for the same panel find the view added below, so the wiring is done once.
    if (auto* view = go->GetComponent<ARPlaneDetectionView>()) return view;
    // A panel laid out without the view: wire its start button here.
    auto* anchor = go->GetComponentInChildren<ARAnchorPanel>(true);
    if (!anchor) {
        anchor = go->AddComponent<ARAnchorPanel>();
        if (auto* button = go->GetComponentInChildren<engine::Button>(true)) {
            anchor->startUIButton = engine::Ref<engine::Button>(button);
            auto* group = button->GetGameObject()->GetComponent<engine::CanvasGroup>();
            if (!group) group = button->GetGameObject()->AddComponent<engine::CanvasGroup>();
            anchor->startCanvasGroupButton = engine::Ref<engine::CanvasGroup>(group);
        }
    }
    auto* view = go->AddComponent<ARPlaneDetectionView>();
    view->arAnchorPanel = engine::Ref<ARAnchorPanel>(anchor);
    // The anchor panel is set only after AddComponent returns, so a binding tried by Awake during
    // that call would find none.
    view->BindStartButton();
    // An added component starts with the next frame; the stream is needed now.
    if (!view->pushStartARButtonSubject) view->pushStartARButtonSubject.emplace();
    return view;
}

void ARPlaneDetectionView::BindStartButton() {
    if (bound_) return;
    auto* anchor = arAnchorPanel.Get();
    if (!anchor) return;
    // Set only once an anchor panel exists: a try without one can be repeated, but a bound button
    // is not bound twice.
    bound_ = true;
    engine::Ref<ARPlaneDetectionView> self(this);
    BindButton(anchor->startUIButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushStartARButton();
    });
}

void ARPlaneDetectionView::Awake() {
    BindStartButton();
}

void ARPlaneDetectionView::Start() {
    // A stream already made by For() is kept, since replacing it would lose its subscribers.
    if (!pushStartARButtonSubject) pushStartARButtonSubject.emplace();
}

void ARPlaneDetectionView::OnDestroy() {
    if (pushStartARButtonSubject) pushStartARButtonSubject->OnCompleted();
}

void ARPlaneDetectionView::VisitFields(engine::FieldVisitor& v) {
    v.Field("arAnchorPanel", arAnchorPanel);
}

}  // namespace mirova
