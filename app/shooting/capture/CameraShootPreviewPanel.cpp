/*
 * Wires the close and share buttons of the photo preview panel: VisitFields exposes them, Awake
 * binds them to the push methods and Start calls Get on both subjects.
 */
#include "app/shooting/capture/CameraShootPreviewPanel.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraShootPreviewPanel::VisitFields(engine::FieldVisitor& v) {
    CapturePreviewPanel::VisitFields(v);
    v.Field("closeButton", closeButton);
    v.Field("shareButton", shareButton);
}

void CameraShootPreviewPanel::Awake() {
    // Captured in place of this, so a late press on a destroyed panel is dropped.
    engine::Ref<CameraShootPreviewPanel> self(this);
    BindButton(closeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushCloseButton();
    });
    BindButton(shareButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushShareButton();
    });
}

void CameraShootPreviewPanel::Start() {
    pushCloseButtonSubject.Get();
    pushShareButtonSubject.Get();
}

}  // namespace mirova
