#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotification.h"
#include "engine/platform/NotificationPresenter.h"

namespace engine {

// Local notifications: channels, scheduling at a date, status, cancelling and clearing.
// A per-application service (Application::GetService); it checks the schedule against the
// wall-clock date once a frame and hands what is due to a presenter: libnotify when a
// notification service answers, else the log. As on a phone, a notification for a channel
// that was never registered is refused, and on Android 13 and later a notification is not
// shown while the notification permission is missing. The schedule lives as long as the
// app runs (there is no background service on the desktop). Main thread only.
class NotificationService {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    NotificationService();
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // The service of the running Application.
    static NotificationService& Current();

    void RegisterChannel(const NotificationChannel& channel);
    std::optional<NotificationChannel> GetChannel(std::string_view id) const;

    // Schedules `notification` for its fire time (a time already past is due at once) and
    // returns its id, or -1 when the channel is unknown.
    int SendNotification(const LocalNotification& notification, std::string_view channelId);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void CancelScheduledNotification(int id);
    void CancelAllScheduledNotifications();
    // Takes every shown notification of the app away.
    void CancelAllDisplayedNotifications();

    std::vector<int> ScheduledIds() const;
    std::vector<int> DisplayedIds() const;
    std::optional<LocalNotification> Find(int id) const;

    // Delivers what is due by the wall clock. The per-frame hook calls it.
    void DeliverDue();

    // For tests: where "now" comes from, and who shows notifications (default: chosen at the
    // first delivery).
    void SetWallClock(WallClock clock);
    void SetPresenter(std::unique_ptr<NotificationPresenter> presenter);
    NotificationPresenter& Presenter();

private:
    struct Entry {
        LocalNotification notification;
        std::string channelId;
    };
    WallClock clock_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::map<int, Entry> scheduled_;
    std::map<int, Entry> displayed_;
    int nextId_ = 1;
    int hook_ = 0;
};

}  // namespace engine
