#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform/DeviceProfile.h"

namespace engine {

// The fields a settings file or the launch options give, applied over a base profile with
// the rules that keep it coherent: a new screen without a safe area gets the whole screen, a
// new language without a culture gets the language itself as its (neutral) culture, Android
// without an SDK level gets DefaultAndroidSdk, and leaving Android drops the SDK level.
struct DeviceProfileChanges {
    static constexpr int DefaultAndroidSdk = 34;

    std::optional<PlatformKind> platform;
    std::optional<int> androidSdkLevel;
    std::optional<std::string> appVersion;
    std::optional<std::string> packageId;
    std::optional<std::string> language;
    std::optional<std::string> cultureName;
    std::optional<ScreenSize> screen;
    std::optional<SafeArea> safeArea;
    std::optional<PermissionAnswer> defaultPermissionAnswer;
    std::map<std::string, PermissionAnswer> permissions;  // added to (and overriding) the base's

    DeviceProfile ApplyTo(DeviceProfile base) const;
};

}  // namespace engine
