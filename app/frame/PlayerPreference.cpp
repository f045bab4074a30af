/*
 * Makes the entry on the first request and returns that same object afterwards.
 */
#include "app/frame/PlayerPreference.h"

namespace mirova {

PrefsDataString& PlayerPreference::PlayerIdInPrefs() {
    if (!playerIdInPrefs)
        playerIdInPrefs = std::make_unique<PrefsDataString>("PlayerPreference-PlayerIdInPrefs", "");
    return *playerIdInPrefs;
}

}  // namespace mirova
