/*
 * Owns the stored sound and voice volume setting, which exists only once asked for.
 */
#pragma once

#include <memory>

#include "app/frame/PrefsDataFloat.h"

namespace mirova {

class SoundPreference {
public:
    PrefsDataFloat& SoundAndVoiceVolume();

private:
    std::unique_ptr<PrefsDataFloat> soundAndVoiceVolume;
};

}  // namespace mirova
