#pragma once

#include <chrono>
#include <string>

namespace engine {

// The platform's importance scale of a channel.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool operator==(const NotificationChannel&) const = default;
};

// One local notification. Settings not named here (style, grouping, repeat, colour, ...) are
// off; the desktop shows title and text.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
    int number = 0;  // the badge count
};

enum class NotificationStatus {
    Unavailable,  // the platform cannot say (Android before 23)
    Unknown,      // not scheduled, not shown: cancelled, cleared, never known or suppressed
    Scheduled,
    Delivered,  // shown and still there
};

const char* ToString(NotificationStatus status);

}  // namespace engine
