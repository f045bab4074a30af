#pragma once

#include <string>

namespace mirova {

// The app's page of the system settings, where a user grants what was refused for good.
class PermissionChecker {
public:
    // What the platform knows of the running app's activity: its package.
    struct Activity {
        std::string packageName;
    };
    static Activity GetActivity();
    // Opens the app's settings page: on Android the application-details intent for the package
    // (category DEFAULT, new task); on iOS the app's own page of the iOS settings; on the desktop
    // there is none.
    static void RequestDetailSettings();
};

}  // namespace mirova
