/*
 * Copies the stored sound and visual preferences into the settings panel, then moves on. The
 * filling is a static step that needs only the panel, so PrepareCanvas can run it without entering
 * this state.
 */
#include "app/home/states/PrepareSettingCanvas.h"

#include "app/frame/CommonDataProvider.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewVolume.h"
#include "app/home/views/SoundSettingGroup.h"
#include "app/home/views/VisualSettingGroup.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareSettingCanvas::OnStateBegin() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* volume = canvas ? canvas->GetHomeViewVolume() : nullptr;
    if (volume) {
        PrepareVolumePanel(*volume);
    } else {
        engine::Log::Warning("{}: the settings panel is missing", Label());
    }
    // Also taken when the panel is missing, so the flow does not stop on this state.
    TransitionNextState();
}

// Each group is checked by itself, so a panel lacking one still gets the other filled. Preferences
// are only read here.
void PrepareSettingCanvas::PrepareVolumePanel(HomeViewVolume& volume) {
    auto& prefs = CommonDataProvider::Instance().PrefsDataProvider();
    if (auto* sound = volume.GetSoundSettingGroup()) sound->PrepareBySoundPreference(prefs.SoundPreference());
    if (auto* visual = volume.GetVisualSettingGroup())
        visual->PrepareByVisualPreference(prefs.VisualPreference());
}

}  // namespace mirova
