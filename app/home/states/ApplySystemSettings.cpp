/*
 * Copies the panel's current choices into the stored preferences on entry, then continues through
 * GotoNextState. A missing panel is only logged, so it does not hold up the flow.
 */
#include "app/home/states/ApplySystemSettings.h"

#include "app/frame/CommonDataProvider.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "engine/core/Log.h"

namespace mirova {

void ApplySystemSettings::OnStateBegin() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* volume = canvas ? canvas->GetHomeViewVolume() : nullptr;
    if (volume) {
        auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
        // The two groups are stored independently; when one is absent, its preferences keep their
        // old values.
        if (auto* sound = volume->GetSoundSettingGroup())
            prefs.SoundPreference().SoundAndVoiceVolume().SetValue(sound->GetSoundAndVoiceVolume());
        if (auto* visual = volume->GetVisualSettingGroup()) {
            prefs.VisualPreference().HasPlaneOcclusion().SetValue(visual->GetHasPlaneOcclusion());
            prefs.VisualPreference().HasHumanOcclusion().SetValue(visual->GetHasHumanOcclusion());
        }
    } else {
        engine::Log::Warning("{}: the settings panel is missing, nothing is stored", Label());
    }
    // Runs last, so the values are stored before the flow can leave this state.
    GotoNextState::OnStateBegin();
}

}  // namespace mirova
