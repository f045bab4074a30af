/*
 * Routes the shoot menu's five buttons to their push methods and so to one stream per button.
 * Awake does the binding; the streams are left for their first reader to create. The menu does not
 * track whether a photo or a movie is chosen, nor whether recording runs, so subscribers must
 * decide what a press means.
 */
#include "app/shooting/CameraViewShootMenu.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void CameraViewShootMenu::VisitFields(engine::FieldVisitor& v) {
    v.Field("resetButton", resetButton);
    v.Field("switchShootTypeButton", switchShootTypeButton);
    v.Field("shootButton", shootButton);
    v.Field("movieShootButton", movieShootButton);
    v.Field("movieRecordingButton", movieRecordingButton);
}

void CameraViewShootMenu::Awake() {
    engine::Ref<CameraViewShootMenu> self(this);
    // This reset button has its own stream, apart from the one in CameraViewCommon; listening to
    // one does not cover the other.
    BindButton(resetButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushResetButton();
    });
    BindButton(switchShootTypeButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushSwitchShootTypeButton();
    });
    BindButton(shootButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushShootButton();
    });
    BindButton(movieShootButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushMovieShootButton();
    });
    BindButton(movieRecordingButton, GetGameObject(), [self] {
        if (auto* s = self.Get()) s->PushMovieRecordingButton();
    });
}

}  // namespace mirova
