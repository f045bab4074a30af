/*
 * Sets the notice flag and saves the preferences before moving on, so the next state starts after
 * the write.
 */
#include "app/frame/ForceUpdateShowInfoPrefs.h"

#include "engine/storage/Preferences.h"

namespace mirova {

void ForceUpdateShowInfoPrefs::OnStateBegin() {
    engine::Preferences::SetInt(STARTUP_SHOW_INFO_KEY, 1);
    engine::Preferences::Save();
    TransitionNextState();
}

}  // namespace mirova
