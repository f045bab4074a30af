#pragma once

#include "app/frame/title/PushStream.h"
#include "app/shooting/CapturePreviewPanel.h"
#include "engine/ui/Button.h"

namespace mirova {

// The movie preview: a picture with save, close, share and playback buttons.
// Each press comes out of its stream as true; the streams are made when the
// panel starts.
class CameraMovieShootPreview : public CapturePreviewPanel {
public:
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> shareButton;
    engine::Ref<engine::Button> playbackButton;

    const engine::Subject<bool>& OnSaveButtonChanged() { return pushSaveButtonSubject.Get(); }
    const engine::Subject<bool>& OnCloseButtonChanged() { return pushCloseButtonSubject.Get(); }
    const engine::Subject<bool>& OnShareButtonChanged() { return pushShareButtonSubject.Get(); }
    const engine::Subject<bool>& OnPlaybackButtonChanged() { return pushPlaybackButtonSubject.Get(); }
    void PushSaveButton() { pushSaveButtonSubject.Push(); }
    void PushCloseButton() { pushCloseButtonSubject.Push(); }
    void PushShareButton() { pushShareButtonSubject.Push(); }
    void PushPlaybackButton() { pushPlaybackButtonSubject.Push(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    PushStream pushSaveButtonSubject;
    PushStream pushCloseButtonSubject;
    PushStream pushShareButtonSubject;
    PushStream pushPlaybackButtonSubject;
};

}  // namespace mirova
