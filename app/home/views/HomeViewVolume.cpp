/*
 * Forwards pushes of the submit button to the panel's own stream, so listeners deal with the panel
 * and not with the button.
 */
#include "app/home/views/HomeViewVolume.h"

#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeViewVolume::Awake() {
    auto* button = SubmitButton.Get();
    // Without a submit button the panel still works, but OnSubmitButtonPushed fires only if
    // PushSubmitButton is called directly.
    if (!button) return;
    engine::Ref<HomeViewVolume> self(this);
    button->OnButtonPushed()
        .Subscribe([self](const bool&) {
            if (auto* v = self.Get()) v->PushSubmitButton();
        })
        .AddTo(this);
}

void HomeViewVolume::VisitFields(engine::FieldVisitor& v) {
    ViewWithCloseButton::VisitFields(v);
    v.Field("soundSettingGroup", soundSettingGroup);
    v.Field("visualSettingGroup", visualSettingGroup);
    v.Field("SubmitButton", SubmitButton);
}

}  // namespace mirova
