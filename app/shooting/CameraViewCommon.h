#pragma once

#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The buttons every shooting screen shows: home, the other shooting mode,
// character selection and position reset. Each press comes out of its stream
// as true, once something has read the stream; earlier presses are dropped.
class CameraViewCommon : public engine::Component {
public:
    // The layout's buttons, bound to the push operations below.
    engine::Ref<engine::Button> toHomeButton;
    engine::Ref<engine::Button> toArButton;
    engine::Ref<engine::Button> selectCharacterButton;
    engine::Ref<engine::Button> resetButton;

    const engine::Subject<bool>& OnToHomeButtonChanged() { return pushToHomeButtonSubject.Get(); }
    const engine::Subject<bool>& OnToArButtonChanged() { return pushToArButtonSubject.Get(); }
    const engine::Subject<bool>& OnSelectCharacterButtonChanged() {
        return pushSelectCharacterButtonSubject.Get();
    }
    const engine::Subject<bool>& OnResetButtonChanged() { return pushResetButtonSubject.Get(); }

    void PushToHomeButton() { pushToHomeButtonSubject.Push(); }
    void PushToArButton() { pushToArButtonSubject.Push(); }
    void PushToSelectCharacterButton() { pushSelectCharacterButtonSubject.Push(); }
    void PushResetButton() { pushResetButtonSubject.Push(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    PushStream pushToHomeButtonSubject;
    PushStream pushToArButtonSubject;
    PushStream pushSelectCharacterButtonSubject;
    PushStream pushResetButtonSubject;
};

}  // namespace mirova
