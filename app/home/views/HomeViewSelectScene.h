#pragma once

#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace mirova {

// The scene selector: AR or camera mode, and a close button.
class HomeViewSelectScene : public engine::Component {
public:
    engine::Ref<engine::Button> arButton;
    engine::Ref<engine::Button> cameraButton;
    engine::Ref<engine::Button> closeButton;

    const engine::Subject<bool>& OnArButtonPushed() { return pushArButtonSubject.Get(); }
    const engine::Subject<bool>& OnCameraButtonPushed() { return pushCameraButtonSubject.Get(); }
    const engine::Subject<bool>& OnCloseButtonPushed() { return pushCloseButtonSubject.Get(); }

    void PushArButton() { pushArButtonSubject.Emit(true); }
    void PushCameraButton() { pushCameraButtonSubject.Emit(true); }
    // Sends "HideSelectScene", then publishes the press, so the selector's
    // listener can leave its state as well.
    void PushCloseButton();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushCloseButtonSubject;
    LazySubject<bool> pushArButtonSubject;
    LazySubject<bool> pushCameraButtonSubject;
};

}  // namespace mirova
