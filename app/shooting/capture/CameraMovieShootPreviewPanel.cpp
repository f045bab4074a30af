/*
 * Wires the four buttons of the movie preview panel to the panel's own push methods. VisitFields
 * hands the button references to the visitor after the base panel's fields, Awake binds a handler
 * to each, and Start calls Get on the four matching subjects.
 */
#include "app/shooting/capture/CameraMovieShootPreviewPanel.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraMovieShootPreviewPanel::VisitFields(engine::FieldVisitor& v) {
    CapturePreviewPanel::VisitFields(v);
    v.Field("saveButton", saveButton);
    v.Field("closeButton", closeButton);
    v.Field("shareButton", shareButton);
    v.Field("playbackButton", playbackButton);
}

void CameraMovieShootPreviewPanel::Awake() {
    // The handlers capture this reference instead of a raw this, so a press that arrives after the
    // panel is gone finds null and does nothing.
    engine::Ref<CameraMovieShootPreviewPanel> self(this);
    BindButton(saveButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSaveButton();
    });
    BindButton(closeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushCloseButton();
    });
    BindButton(shareButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushShareButton();
    });
    BindButton(playbackButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushPlaybackButton();
    });
}

void CameraMovieShootPreviewPanel::Start() {
    pushSaveButtonSubject.Get();
    pushCloseButtonSubject.Get();
    pushShareButtonSubject.Get();
    pushPlaybackButtonSubject.Get();
}

}  // namespace mirova
