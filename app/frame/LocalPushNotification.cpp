/*
 * Registers a notification channel, schedules notifications on it and clears them through the
 * engine's NotificationService. Initialize has to succeed before AddSchedule is of use, since
 * sending on an unregistered channel schedules nothing. HasNotification only reports the
 * permission; the scheduling path does not consult it, so a caller that cares has to ask first.
 */
#include "app/frame/LocalPushNotification.h"

#include <ctime>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Permissions.h"

namespace mirova {

namespace {
// Gives the time in the device's own time zone, for the log line only; scheduling uses the time
// point itself.
std::string LocalTimeText(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    // localtime_r fills the local struct, so no static buffer is shared with other threads as with
    // localtime.
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 with day 5 print as 2024/03/05.
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}
}  // namespace

void LocalPushNotification::Initialize() {
    RegisterChannel(cannelId, title, description);
}

void LocalPushNotification::RegisterChannel(const std::string& id, const std::string& name,
                                            const std::string& text) {
    try {
        engine::NotificationService::Current().RegisterChannel(
            engine::NotificationChannel{id, name, text, engine::NotificationImportance::High});
    } catch (const std::exception& e) {
        engine::Log::Error("LocalPushNotification: the channel {} is not registered: {}", id, e.what());
    }
}

bool LocalPushNotification::HasNotification() {
    const auto profile = engine::DeviceProfile::Current();
    // Level 33 passes this test and asks for the permission; level 32 fails it and falls through
    // to true.
    if (profile.platform == engine::PlatformKind::Android && profile.androidSdkLevel > 32)
        return engine::Permissions::IsGranted(POST_NOTIFICATIONS);
    return true;
}

void LocalPushNotification::AllClear() {
    try {
        auto& service = engine::NotificationService::Current();
        // Both calls share one try block, so if cancelling the scheduled ones throws, the
        // displayed ones are left as they are.
        service.CancelAllScheduledNotifications();
        service.CancelAllDisplayedNotifications();
    } catch (const std::exception& e) {
        engine::Log::Error("LocalPushNotification: the notifications are not cleared: {}", e.what());
    }
}

void LocalPushNotification::AddSchedule(const std::string& text, const std::string& message, int badgeCount,
                                        std::chrono::system_clock::time_point pushDate) {
    // The returned id is dropped here; a caller that needs the id or the -1 of a failure has to
    // use SetAndroidNotification.
    SetAndroidNotification(text, message, badgeCount, pushDate, cannelId);
}

int LocalPushNotification::SetAndroidNotification(const std::string& text, const std::string& message,
                                                  int badgeCount,
                                                  std::chrono::system_clock::time_point pushDate,
                                                  const std::string& channel) {
    try {
        engine::LocalNotification notification;
        notification.title = text;
        notification.text = message;
        notification.smallIcon = SMALL_ICON;
        notification.largeIcon = LARGE_ICON;
        notification.fireTime = pushDate;
        notification.number = badgeCount;
        auto& service = engine::NotificationService::Current();
        const int id = service.SendNotification(notification, channel);
        // A negative id means the channel is unknown to the service. It is turned into the same -1
        // as the exception path, so callers have one failure value to test.
        if (id < 0) {
            engine::Log::Warning(
                "LocalPushNotification: the channel {} is not registered; nothing is scheduled", channel);
            return -1;
        }
        engine::Log::Info("プッシュ通知の登録完了 -> {}", LocalTimeText(pushDate));
        // The status only picks the log line: the id is returned whatever it is, and Unavailable
        // logs nothing.
        switch (service.CheckScheduledNotificationStatus(id)) {
            case engine::NotificationStatus::Scheduled:
                engine::Log::Info("プッシュ通知はすでに登録済み");
                break;
            case engine::NotificationStatus::Delivered:
                engine::Log::Info("プッシュ通知はすでに通知済み");
                break;
            case engine::NotificationStatus::Unknown:
                engine::Log::Info("プッシュ通知は不明な状況");
                break;
            case engine::NotificationStatus::Unavailable:
                break;
        }
        return id;
    } catch (const std::exception& e) {
        engine::Log::Error("LocalPushNotification: the notification is not scheduled: {}", e.what());
        return -1;
    }
}

}  // namespace mirova
