#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

class SoundPreference;
class VolumeSlider;

// The volume part of the settings panel.
class SoundSettingGroup : public engine::Component {
public:
    engine::Ref<VolumeSlider> soundAndVoiceVolume;

    // The slider shows the stored volume.
    void PrepareBySoundPreference(SoundPreference& soundPreference);
    float GetSoundAndVoiceVolume() const;

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
