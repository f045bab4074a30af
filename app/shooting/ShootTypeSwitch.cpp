/*
 * Shows the photo or the movie button according to one flag. A press of the menu's switch button
 * flips the flag through SetMovie, and Apply writes it to both buttons; navigation events only run
 * Apply again and leave the flag alone. Without a menu, Start subscribes to nothing.
 */
#include "app/shooting/ShootTypeSwitch.h"

#include "app/shooting/CameraViewShootMenu.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/uinav/UiNavigator.h"

namespace mirova {

void ShootTypeSwitch::VisitFields(engine::FieldVisitor& v) {
    v.Field("cameraViewShootMenu", cameraViewShootMenu);
    v.Field("recordingEvent", recordingEvent);
}

void ShootTypeSwitch::Start() {
    auto* menu = cameraViewShootMenu.Get();
    if (!menu) menu = GetGameObject()->GetComponent<CameraViewShootMenu>();
    if (!menu) return;
    // Apply reads this field, so a menu found on the switch's own object has to be stored.
    cameraViewShootMenu = engine::Ref<CameraViewShootMenu>(menu);
    engine::Ref<ShootTypeSwitch> self(this);
    menu->OnSwitchShootTypeButtonChanged()
        .Subscribe([self](const bool&) {
            if (auto* s = self.Get()) s->SetMovie(!s->IsMovie());
        })
        .AddTo(GetGameObject());
    engine::UiNavigator::Current()
        .OnEventSent()
        .Subscribe([self](const std::string& event) {
            auto* s = self.Get();
            // Applying after the recording event would bring back a button that should stay hidden
            // during it.
            if (s && event != s->recordingEvent) s->Apply();
        })
        .AddTo(GetGameObject());
    Apply();
}

void ShootTypeSwitch::SetMovie(bool movie) {
    isMovie_ = movie;
    Apply();
}

void ShootTypeSwitch::Apply() {
    auto* menu = cameraViewShootMenu.Get();
    if (!menu) return;
    if (auto* photo = menu->shootButton.Get()) photo->GetGameObject()->SetActive(!isMovie_);
    if (auto* movie = menu->movieShootButton.Get()) movie->GetGameObject()->SetActive(isMovie_);
}

}  // namespace mirova
