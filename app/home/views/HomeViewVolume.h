/*
 * Gives outside code the two setting groups and a stream that tells when submit was pushed.
 */
#pragma once

#include "app/home/views/LazySubject.h"
#include "app/ui/ViewWithCloseButton.h"

namespace mirova {

class PrimaryDialogueButton;
class SoundSettingGroup;
class VisualSettingGroup;

// The settings panel: volume and the AR occlusion switches, with a submit button.
class HomeViewVolume : public ViewWithCloseButton {
public:
    engine::Ref<SoundSettingGroup> soundSettingGroup;
    engine::Ref<VisualSettingGroup> visualSettingGroup;
    engine::Ref<PrimaryDialogueButton> SubmitButton;

    // The stream carries no settings, only true. A listener reads the values from the groups
    // returned below.
    const engine::Subject<bool>& OnSubmitButtonPushed() { return pushSubmitButtonSubject.Get(); }
    void PushSubmitButton() { pushSubmitButtonSubject.Emit(true); }
    // Returns null when the group is not assigned, so callers need to check; the same holds for
    // the visual group.
    SoundSettingGroup* GetSoundSettingGroup() const { return soundSettingGroup.Get(); }
    VisualSettingGroup* GetVisualSettingGroup() const { return visualSettingGroup.Get(); }

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    LazySubject<bool> pushSubmitButtonSubject;
};

}  // namespace mirova
