/*
 * Reads the package id from the device profile and opens the app's settings page through the
 * engine.
 */
#include "app/frame/PermissionChecker.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/SettingsPage.h"

namespace mirova {

PermissionChecker::Activity PermissionChecker::GetActivity() {
    return Activity{engine::DeviceProfile::Current().packageId};
}

void PermissionChecker::RequestDetailSettings() {
    const auto request = engine::SettingsPage::OpenApplicationDetails();
    // An empty uri means there was no page to open; this is logged and the caller gets no result.
    if (request.uri.empty())
        engine::Log::Info("PermissionChecker: this platform has no settings page for the app");
}

}  // namespace mirova
