/*
 * Takes a snapshot of two version strings and the stored player id. One version is passed in and
 * the other is read from the device profile, so the two may differ.
 */
#include "app/frame/PlayerInformation.h"

#include <utility>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/PlayerPreference.h"
#include "engine/platform/DeviceProfile.h"

namespace mirova {

PlayerInformation::PlayerInformation(std::string applicationVersion, std::string playerIdInPrefs)
    : applicationVersion(std::move(applicationVersion)),
      applicationVersionForView(engine::DeviceProfile::Current().appVersion),
      playerIdInPrefs(std::move(playerIdInPrefs)) {}

PlayerInformation PlayerInformation::Instance(const ApplicationConfigs& applicationConfigs,
                                              PlayerPreference& playerPreference) {
    // The id is read at this moment; one stored later does not appear in an object already made.
    return PlayerInformation(applicationConfigs.applicationVersion,
                             playerPreference.PlayerIdInPrefs().GetValue());
}

}  // namespace mirova
