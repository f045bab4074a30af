#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"

namespace engine {

enum class PermissionResult { Granted, Denied, DeniedDontAskAgain };

namespace AndroidPermission {
constexpr const char* Camera = "android.permission.CAMERA";
constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";
}  // namespace AndroidPermission

// Runtime permissions, answered by the current DeviceProfile the way each platform does:
// - Other (the desktop) has no runtime permission model: everything is granted, nothing asks.
// - Android asks from SDK 23 on; below it a permission is granted at install. The
//   notification permission only exists from SDK 33: below it the check says no and a
//   request is refused without a dialogue, as the platform does for a permission it does not
//   know (notifications are allowed there without one).
// - iOS asks once: a refusal is remembered and later requests are refused without a dialogue.
// A granted request is remembered in the current profile, as the device would remember it.
// Answers arrive on the main loop (a frame later), never inside the call. Main thread only.
class Permissions {
public:
    static bool HasRuntimePermissionModel();
    static bool IsGranted(std::string_view permission);
    static void Request(std::string_view permission, std::function<void(PermissionResult)> done);
    static Task<PermissionResult> RequestAsync(std::string_view permission);

    // iOS camera authorisation, in the words of that platform.
    static bool HasCameraAuthorization() { return IsGranted("camera"); }
    static Task<PermissionResult> RequestCameraAuthorization() { return RequestAsync("camera"); }

    // How many request dialogues were shown (for one permission, or all); for tests.
    static int DialoguesShown(std::string_view permission = {});
    static void ResetDialogueRecord();
};

const char* ToString(PermissionResult result);

}  // namespace engine
