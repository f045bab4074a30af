/*
 * Connects the photo preview's close and share buttons to their streams. Awake binds the handlers,
 * and Start makes both streams, so a press need not wait for a subscriber to create them.
 */
#include "app/shooting/CameraShootPreview.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraShootPreview::VisitFields(engine::FieldVisitor& v) {
    CapturePreviewPanel::VisitFields(v);
    v.Field("closeButton", closeButton);
    v.Field("shareButton", shareButton);
}

void CameraShootPreview::Awake() {
    // Handlers hold a Ref instead of a bare `this`, so a press that finds no panel does nothing.
    engine::Ref<CameraShootPreview> self(this);
    BindButton(closeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushCloseButton();
    });
    BindButton(shareButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushShareButton();
    });
}

void CameraShootPreview::Start() {
    pushCloseButtonSubject.Get();
    pushShareButtonSubject.Get();
}

}  // namespace mirova
