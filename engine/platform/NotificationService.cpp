/*
 * Keeps local notifications in memory and moves each from scheduled to displayed once its fire
 * time has passed. SendNotification files an entry under a fresh id, and DeliverDue, run by a
 * LateUpdate hook, takes out what is due and passes it to the presenter. An id is in at most one
 * of the two maps, and the status query reads its answer from which one holds it. Channels must be
 * registered before anything is sent to them. The presenter is chosen on first use, so an app that
 * never delivers a notification never contacts the bus.
 */
#include "engine/platform/NotificationService.h"

#include <algorithm>

#include <fmt/chrono.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LibnotifyPresenter.h"
#include "engine/platform/Permissions.h"

namespace engine {

namespace {
// Local time in whole seconds, used for the log line of a newly scheduled notification.
std::string FormatTime(std::chrono::system_clock::time_point t) {
    auto secs = std::chrono::time_point_cast<std::chrono::seconds>(t);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::chrono::system_clock::to_time_t(secs)));
}
}  // namespace

const char* ToString(NotificationStatus status) {
    switch (status) {
        case NotificationStatus::Unavailable:
            return "unavailable";
        case NotificationStatus::Unknown:
            return "unknown";
        case NotificationStatus::Scheduled:
            return "scheduled";
        case NotificationStatus::Delivered:
            return "delivered";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

void LogNotificationPresenter::Show(int id, const NotificationChannel& channel, const LocalNotification& n) {
    Log::Info("notification {} [{}] {}: {}", id, channel.id, n.title, n.text);
}

void LogNotificationPresenter::Close(int id) {
    Log::Info("notification {} closed", id);
}

// Without a running Application no hook is added and hook_ stays 0; DeliverDue must then be called
// by hand.
NotificationService::NotificationService() : clock_([] { return std::chrono::system_clock::now(); }) {
    if (auto* app = Application::CurrentOrNull())
        hook_ = app->AddHook(Phase::LateUpdate, 500, [this] { DeliverDue(); });
}

// The hook captures this, so it has to be removed before the object goes. The Application may
// already be gone by then, hence the null check.
NotificationService::~NotificationService() {
    if (hook_ != 0)
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
}

NotificationService& NotificationService::Current() {
    return Application::Current().GetService<NotificationService>();
}

void NotificationService::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Error("notification channel without an id refused");
        return;
    }
    // Registering an id again replaces the channel. Delivery looks the channel up afresh, so
    // notifications already scheduled are shown with the new settings.
    channels_[channel.id] = channel;
}

std::optional<NotificationChannel> NotificationService::GetChannel(std::string_view id) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return std::nullopt;
    return it->second;
}

int NotificationService::SendNotification(const LocalNotification& notification, std::string_view channelId) {
    if (!channels_.count(channelId)) {
        Log::Error("notification refused: the channel \"{}\" is not registered", channelId);
        return -1;
    }
    // A refused send uses up no id: an accepted, a refused and another accepted call on a new
    // service return 1, -1 and 2.
    int id = nextId_++;
    scheduled_[id] = Entry{notification, std::string(channelId)};
    Log::Info("notification {} scheduled for {}", id, FormatTime(notification.fireTime));
    return id;
}

NotificationStatus NotificationService::CheckScheduledNotificationStatus(int id) const {
    DeviceProfile p = DeviceProfile::Current();
    // Comes before the lookups, so on SDK 22 even a notification that is scheduled reports
    // Unavailable.
    if (p.platform == PlatformKind::Android && p.androidSdkLevel < 23) return NotificationStatus::Unavailable;
    if (scheduled_.count(id)) return NotificationStatus::Scheduled;
    if (displayed_.count(id)) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

// Affects only what is still waiting; an unknown or already displayed id is left as it is.
void NotificationService::CancelScheduledNotification(int id) {
    scheduled_.erase(id);
}

void NotificationService::CancelAllScheduledNotifications() {
    scheduled_.clear();
}

void NotificationService::CancelAllDisplayedNotifications() {
    // The map is emptied before the presenter is called, so these ids already read as Unknown
    // while they are being closed.
    auto shown = std::move(displayed_);
    displayed_.clear();
    if (shown.empty()) return;
    NotificationPresenter& presenter = Presenter();
    for (const auto& [id, entry] : shown) presenter.Close(id);
}

// Ids come in ascending order, which is the order of sending and not of fire time.
std::vector<int> NotificationService::ScheduledIds() const {
    std::vector<int> ids;
    for (const auto& [id, e] : scheduled_) ids.push_back(id);
    return ids;
}

std::vector<int> NotificationService::DisplayedIds() const {
    std::vector<int> ids;
    for (const auto& [id, e] : displayed_) ids.push_back(id);
    return ids;
}

std::optional<LocalNotification> NotificationService::Find(int id) const {
    if (auto it = scheduled_.find(id); it != scheduled_.end()) return it->second.notification;
    if (auto it = displayed_.find(id); it != displayed_.end()) return it->second.notification;
    return std::nullopt;
}

// Due ids are collected first because erasing from the map inside the range loop would invalidate
// its iterator. They are delivered in id order: if id 1 is due at 10:05 and id 2 at 10:00, a pass
// at 10:06 shows 1 first.
void NotificationService::DeliverDue() {
    if (scheduled_.empty()) return;
    const auto now = clock_();
    std::vector<int> due;
    for (const auto& [id, e] : scheduled_)
        if (e.notification.fireTime <= now) due.push_back(id);
    if (due.empty()) return;
    DeviceProfile profile = DeviceProfile::Current();
    // The SDK test must come first: below 33 IsGranted says no for this permission although
    // notifications are allowed there. The result is worked out once and holds for the whole pass.
    const bool suppressed = profile.platform == PlatformKind::Android && profile.androidSdkLevel >= 33 &&
                            !Permissions::IsGranted(AndroidPermission::PostNotifications);
    for (int id : due) {
        Entry entry = std::move(scheduled_[id]);
        scheduled_.erase(id);
        // A suppressed entry has already left the schedule, so it is dropped for good and does not
        // appear if the permission is granted later.
        if (suppressed) {
            Log::Info("notification {} not shown: notifications are not permitted", id);
            continue;
        }
        auto channel = channels_.find(entry.channelId);
        if (channel == channels_.end()) continue;  // cannot happen: channels are never removed
        Presenter().Show(id, channel->second, entry.notification);
        // Moved only after Show, which still reads the notification from entry.
        displayed_[id] = std::move(entry);
    }
}

void NotificationService::SetWallClock(WallClock clock) {
    clock_ = std::move(clock);
}

// Passing null makes the next Presenter() call choose again. Notifications already displayed stay
// recorded and will be closed through the new presenter.
void NotificationService::SetPresenter(std::unique_ptr<NotificationPresenter> presenter) {
    presenter_ = std::move(presenter);
}

NotificationPresenter& NotificationService::Presenter() {
    if (!presenter_) {
        // The first delivery can wait here for up to the 1000 ms timeout; the choice is then kept,
        // so later calls do not probe again.
        presenter_ = LibnotifyPresenter::Connect("Mirova", std::chrono::milliseconds(1000));
        if (!presenter_) {
            Log::Info("notifications: no notification service answers; they go to the log");
            presenter_ = std::make_unique<LogNotificationPresenter>();
        }
    }
    return *presenter_;
}

}  // namespace engine
