/*
 * Binds the buttons shared by the shooting screens to push methods that feed one stream per
 * button. There is no Start here that reads the streams, so each one comes into being when a
 * subscriber first asks for it.
 */
#include "app/shooting/CameraViewCommon.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraViewCommon::VisitFields(engine::FieldVisitor& v) {
    v.Field("toHomeButton", toHomeButton);
    v.Field("toArButton", toArButton);
    v.Field("selectCharacterButton", selectCharacterButton);
    v.Field("resetButton", resetButton);
}

void CameraViewCommon::Awake() {
    // Captured by value in the handlers; Get is checked at press time, not at binding time.
    engine::Ref<CameraViewCommon> self(this);
    BindButton(toHomeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushToHomeButton();
    });
    BindButton(toArButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushToArButton();
    });
    BindButton(selectCharacterButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushToSelectCharacterButton();
    });
    BindButton(resetButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushResetButton();
    });
}

}  // namespace mirova
