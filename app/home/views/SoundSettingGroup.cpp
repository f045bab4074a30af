/*
 * Passes the stored volume to the slider and reads the slider's current value back; nothing here
 * writes the preference.
 */
#include "app/home/views/SoundSettingGroup.h"

#include "app/frame/SoundPreference.h"
#include "app/home/views/VolumeSlider.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void SoundSettingGroup::PrepareBySoundPreference(SoundPreference& soundPreference) {
    if (auto* s = soundAndVoiceVolume.Get()) s->SetValue(soundPreference.SoundAndVoiceVolume().GetValue());
}

float SoundSettingGroup::GetSoundAndVoiceVolume() const {
    auto* s = soundAndVoiceVolume.Get();
    // Without a slider this gives 0, the same as a slider set to 0.
    return s ? s->GetValue() : 0.0f;
}

void SoundSettingGroup::VisitFields(engine::FieldVisitor& v) {
    v.Field("soundAndVoiceVolume", soundAndVoiceVolume);
}

}  // namespace mirova
