/*
 * Builds the volume setting, 1.0 by default, on first request and returns that same object
 * afterwards.
 */
#include "app/frame/SoundPreference.h"

namespace mirova {

PrefsDataFloat& SoundPreference::SoundAndVoiceVolume() {
    if (!soundAndVoiceVolume)
        soundAndVoiceVolume = std::make_unique<PrefsDataFloat>("SoundPreference-SoundAndVoiceVolume", 1.0f);
    return *soundAndVoiceVolume;
}

}  // namespace mirova
