#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/DeviceProfile.h"

namespace engine {

// What opening the app's settings page asked the platform for.
struct SettingsPageRequest {
    PlatformKind platform = PlatformKind::Other;
    std::string action;    // Android intent action; empty elsewhere
    std::string uri;       // "package:<id>" on Android, "app-settings:" on iOS, empty on the desktop
    std::string category;  // Android intent category
    int flags = 0;         // Android intent flags
};

// The app's page of the system settings. Every request is recorded; on a phone profile the
// request is what the platform would be given, on the desktop there is nothing to open.
// A handler stands in for what the user does there (tests grant a permission with it).
class SettingsPage {
public:
    static constexpr int FlagActivityNewTask = 0x10000000;

    static SettingsPageRequest OpenApplicationDetails();

    static int OpenCount();
    static std::optional<SettingsPageRequest> LastRequest();
    static void SetOpenedHandler(std::function<void(const SettingsPageRequest&)> handler);
    static void ResetRecord();  // also drops the handler
};

}  // namespace engine
