/*
 * Connects the movie preview's four buttons to the panel's push methods. Awake binds the buttons,
 * and Start reads the four streams so that they exist before a press arrives. A press then runs
 * from the button through the handler and the push method into its stream.
 */
#include "app/shooting/CameraMovieShootPreview.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraMovieShootPreview::VisitFields(engine::FieldVisitor& v) {
    // The base visits previewImage; without this call the picture reference would be skipped.
    CapturePreviewPanel::VisitFields(v);
    v.Field("saveButton", saveButton);
    v.Field("closeButton", closeButton);
    v.Field("shareButton", shareButton);
    v.Field("playbackButton", playbackButton);
}

void CameraMovieShootPreview::Awake() {
    engine::Ref<CameraMovieShootPreview> self(this);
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

void CameraMovieShootPreview::Start() {
    // The returned subject is ignored, since reading a stream is what makes it.
    pushSaveButtonSubject.Get();
    pushCloseButtonSubject.Get();
    pushShareButtonSubject.Get();
    pushPlaybackButtonSubject.Get();
}

}  // namespace mirova
