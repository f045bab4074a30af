#pragma once

#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace mirova {

class OpenNewsButton;

// The main panel: the touch area over the character and the news button.
class HomeViewMain : public engine::Component {
public:
    engine::Ref<OpenNewsButton> openNewsButton;
    // The control over the character (scene data) bound to PushTouchCharacterButton.
    engine::Ref<engine::Button> characterTouchButton;

    const engine::Subject<bool>& OnCharacterTouchButtonSelected() {
        return pushCharacterTouchButtonSubject.Get();
    }
    void PushTouchCharacterButton() { pushCharacterTouchButtonSubject.Emit(true); }
    OpenNewsButton* GetOpenNewsButton() const { return openNewsButton.Get(); }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushCharacterTouchButtonSubject;
};

}  // namespace mirova
