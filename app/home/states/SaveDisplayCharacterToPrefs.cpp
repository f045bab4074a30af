/*
 * Hands the character and costume from the two input slots to the preferences controller only when
 * both are set; with either one missing it just logs, and in both cases the flow moves on.
 */
#include "app/home/states/SaveDisplayCharacterToPrefs.h"

#include "app/home/display/PrefsDisplayCharacterController.h"
#include "engine/core/Log.h"

namespace mirova {

void SaveDisplayCharacterToPrefs::OnStateBegin() {
    const auto character = selectedCharacter.Get();
    const auto costume = selectedCharacterVrmAsset.Get();
    if (character && costume) {
        PrefsDisplayCharacterController::SetDisplayCharacterAndInitialize(*character, *costume);
    } else {
        // Nothing chosen: the stored choice stays as it was.
        engine::Log::Warning("home: no character or costume to store as the displayed one");
    }
    TransitionNextState();
}

}  // namespace mirova
