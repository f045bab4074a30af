#pragma once

#include <chrono>
#include <string>

namespace mirova {

// The app's local notifications on its one channel. Nothing here throws: a failure of the
// platform's notification service is logged and the caller's work goes on.
class LocalPushNotification {
public:
    static constexpr const char* cannelId = "org.mirova.app.notification";
    static constexpr const char* title = "ミロヴァ";
    static constexpr const char* description = "ミロヴァに関する様々な情報をお届けします";
    static constexpr const char* SMALL_ICON = "icon_small";
    static constexpr const char* LARGE_ICON = "icon_large";
    static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

    // Registers the app's channel (importance high).
    static void Initialize();
    static void RegisterChannel(const std::string& cannelId, const std::string& title,
                                const std::string& description);
    // Notifications may be shown: on Android 13 (SDK 33) and later when the notification
    // permission is granted, always below it and on the other platforms.
    static bool HasNotification();
    // Cancels every scheduled notification, then takes every shown one away.
    static void AllClear();
    static void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                            std::chrono::system_clock::time_point pushDate);
    // Schedules it (a time already past is handed over as it is) and logs what the service says.
    // Returns the notification's id, or -1 when it was not scheduled.
    static int SetAndroidNotification(const std::string& title, const std::string& message, int badgeCount,
                                      std::chrono::system_clock::time_point pushDate,
                                      const std::string& cannelId);
};

}  // namespace mirova
