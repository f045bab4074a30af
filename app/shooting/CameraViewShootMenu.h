#pragma once

#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The shoot menu: reset, switch between photo and movie, shoot a photo, start
// a movie, and the record button while a movie is being recorded. Each press
// comes out of its stream as true, once something has read the stream.
class CameraViewShootMenu : public engine::Component {
public:
    // The layout's buttons, bound to the push operations below.
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Button> switchShootTypeButton;
    engine::Ref<engine::Button> shootButton;
    engine::Ref<engine::Button> movieShootButton;
    engine::Ref<engine::Button> movieRecordingButton;

    const engine::Subject<bool>& OnResetButtonChanged() { return pushResetButtonSubject.Get(); }
    const engine::Subject<bool>& OnSwitchShootTypeButtonChanged() {
        return pushSwitchShootTypeButtonSubject.Get();
    }
    const engine::Subject<bool>& OnShootButtonChanged() { return pushShootButtonSubject.Get(); }
    const engine::Subject<bool>& OnMovieShootButtonChanged() { return pushMovieShootButtonSubject.Get(); }
    const engine::Subject<bool>& OnMovieRecordingButtonChanged() {
        return pushMovieRecordingButtonSubject.Get();
    }

    void PushResetButton() { pushResetButtonSubject.Push(); }
    void PushSwitchShootTypeButton() { pushSwitchShootTypeButtonSubject.Push(); }
    void PushShootButton() { pushShootButtonSubject.Push(); }
    void PushMovieShootButton() { pushMovieShootButtonSubject.Push(); }
    void PushMovieRecordingButton() { pushMovieRecordingButtonSubject.Push(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    PushStream pushResetButtonSubject;
    PushStream pushSwitchShootTypeButtonSubject;
    PushStream pushShootButtonSubject;
    PushStream pushMovieShootButtonSubject;
    PushStream pushMovieRecordingButtonSubject;
};

}  // namespace mirova
