#pragma once

#include <chrono>
#include <string>

namespace mirova {

// The local notifications the news schedule, on the app's notification channel. The start-up
// flow registers the channel; a notification for a channel that is not registered is refused
// by the platform.
class NewsNotifications {
public:
    static constexpr const char* CHANNEL_ID = "org.mirova.app.notification";

    // Notifications may be shown: on Android 13 and later when the permission is granted,
    // always on earlier Android versions and other platforms.
    static bool HasNotification();
    // Cancels every scheduled notification, then takes every shown one away.
    static void AllClear();
    static void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                            std::chrono::system_clock::time_point pushDate);
};

}  // namespace mirova
