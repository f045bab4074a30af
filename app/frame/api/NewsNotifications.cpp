/*
 * Checks whether notifications may be shown, clears them and schedules new ones through the
 * platform's notification service.
 */
#include "app/frame/api/NewsNotifications.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Permissions.h"

namespace mirova {

bool NewsNotifications::HasNotification() {
    const auto profile = engine::DeviceProfile::Current();
    // SDK level 33 is Android 13, the first where posting notifications needs a permission granted
    // at run time.
    if (profile.platform == engine::PlatformKind::Android && profile.androidSdkLevel > 32) {
        return engine::Permissions::IsGranted(engine::AndroidPermission::PostNotifications);
    }
    return true;
}

void NewsNotifications::AllClear() {
    auto& service = engine::NotificationService::Current();
    // Scheduled ones go first: one firing between the two calls is then still removed from the
    // display.
    service.CancelAllScheduledNotifications();
    service.CancelAllDisplayedNotifications();
}

void NewsNotifications::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                    std::chrono::system_clock::time_point pushDate) {
    engine::LocalNotification notification;
    notification.title = title;
    notification.text = message;
    notification.fireTime = pushDate;
    notification.number = badgeCount;
    // A negative result is only logged, so the caller does not learn that nothing was scheduled.
    if (engine::NotificationService::Current().SendNotification(notification, CHANNEL_ID) < 0) {
        engine::Log::Warning("news: the notification channel {} is not registered", CHANNEL_ID);
    }
}

}  // namespace mirova
