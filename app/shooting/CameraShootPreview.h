#pragma once

#include "app/frame/title/PushStream.h"
#include "app/shooting/CapturePreviewPanel.h"
#include "engine/ui/Button.h"

namespace mirova {

// The photo preview: the grabbed picture with a close and a share button
// (a photo is saved before it is shown, so there is no save button). Each
// press comes out of its stream as true; the streams are made when the
// panel starts.
class CameraShootPreview : public CapturePreviewPanel {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> shareButton;

    const engine::Subject<bool>& OnCloseButtonChanged() { return pushCloseButtonSubject.Get(); }
    const engine::Subject<bool>& OnShareButtonChanged() { return pushShareButtonSubject.Get(); }
    void PushCloseButton() { pushCloseButtonSubject.Push(); }
    void PushShareButton() { pushShareButtonSubject.Push(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    PushStream pushCloseButtonSubject;
    PushStream pushShareButtonSubject;
};

}  // namespace mirova
