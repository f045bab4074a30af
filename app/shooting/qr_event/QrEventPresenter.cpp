/*
 * Connects the controller's event streams to the scene's views, and the buttons back to the
 * controller. Start makes the connections once; after that each reported step ends in
 * SetActiveView, which keeps at most one of the three views on. The subscriptions are attached to
 * this component's game object.
 */
#include "app/shooting/qr_event/QrEventPresenter.h"

#include "engine/core/FieldVisitor.h"

#include "app/shooting/qr_event/QrEventController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace mirova {

void QrEventPresenter::VisitFields(engine::FieldVisitor& v) {
    v.Field("qrEventController", qrEventController);
    v.Field("MaskView", MaskView);
    v.Field("QrLoadView", QrLoadView);
    v.Field("SetPositionView", SetPositionView);
    v.Field("MotionPlayView", MotionPlayView);
    v.Field("ScanPlaneInfo", ScanPlaneInfo);
    v.Field("AimPanelInfo", AimPanelInfo);
    v.Field("SetRootPosButton", SetRootPosButton);
    v.Field("MotionResetButton", MotionResetButton);
    v.Field("QrResetButton", QrResetButton);
}

void QrEventPresenter::SetActiveView(ViewType viewType) {
    activeView = viewType;
    // All views go off before one goes on. None and AssetLoad match no view below, so they leave
    // all three hidden.
    for (auto* view : {QrLoadView.Get(), SetPositionView.Get(), MotionPlayView.Get()})
        if (view) view->SetActive(false);
    engine::GameObject* shown = nullptr;
    if (viewType == ViewType::QRLoad) shown = QrLoadView.Get();
    if (viewType == ViewType::SetPosition) shown = SetPositionView.Get();
    if (viewType == ViewType::MotionPlay) shown = MotionPlayView.Get();
    if (shown) shown->SetActive(true);
}

void QrEventPresenter::Start() {
    SetActiveView(ViewType::None);
    // A controller already set in the field wins; the scene is searched only when it is empty.
    if (!qrEventController) qrEventController = engine::GameObject::FindObjectOfType<QrEventController>();
    auto* controller = qrEventController.Get();
    if (!controller) return;
    auto* owner = GetGameObject();
    // Handlers capture these references instead of raw pointers and test them at each call, as
    // either object may be gone by then.
    engine::Ref<QrEventController> c(controller);
    engine::Ref<QrEventPresenter> self(this);

    if (auto* b = QrResetButton.Get())
        b->OnClick()
            .Subscribe([c](const engine::Unit&) {
                if (c.Get()) c->ReturnQrScanMode();
            })
            .AddTo(owner);
    controller->UpdateMaskAlpha()
        .Subscribe([self](const float& alpha) {
            if (auto* p = self.Get())
                if (auto* mask = p->MaskView.Get()) mask->SetAlpha(alpha);
        })
        .AddTo(owner);
    // Builds a handler tied to one view. The bool it receives is ignored, so a reported false
    // switches the view as well.
    auto show = [self](ViewType type) {
        return [self, type](const bool&) {
            if (auto* p = self.Get()) p->SetActiveView(type);
        };
    };
    controller->WaitingQrData().Subscribe(show(ViewType::QRLoad)).AddTo(owner);
    controller->StartAssetLoad().Subscribe(show(ViewType::AssetLoad)).AddTo(owner);
    controller->FinishAssetLoad().Subscribe(show(ViewType::SetPosition)).AddTo(owner);
    // The end of the motion leads back to the placing view, so the character can be placed again.
    controller->FinishAnimation().Subscribe(show(ViewType::SetPosition)).AddTo(owner);
    controller->FindPlane()
        .Subscribe([self](const bool& found) {
            auto* p = self.Get();
            if (!p) return;
            // While no plane is found the button is disabled and the scan hint shows; once one is
            // found, the aim hint replaces it.
            if (auto* b = p->SetRootPosButton.Get()) b->SetInteractable(found);
            if (auto* o = p->ScanPlaneInfo.Get()) o->SetActive(!found);
            if (auto* o = p->AimPanelInfo.Get()) o->SetActive(found);
        })
        .AddTo(owner);
    if (auto* b = SetRootPosButton.Get())
        b->OnClick()
            .Subscribe([self, c](const engine::Unit&) {
                // The view changes before the controller is called, so a view change reported
                // during that call would have the last word.
                if (auto* p = self.Get()) p->SetActiveView(ViewType::MotionPlay);
                if (c.Get()) c->SetupRootPosition();
            })
            .AddTo(owner);
    if (auto* b = MotionResetButton.Get())
        b->OnClick()
            .Subscribe([c](const engine::Unit&) {
                // The click handler cannot await, so the task is started and left to run.
                if (c.Get()) c->ResetMotionAsync().Forget();
            })
            .AddTo(owner);
}

}  // namespace mirova
