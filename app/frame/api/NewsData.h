#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mirova {

// One news entry as the server sends it. Title and message are JSON text: an array of
// {"lang", "text"} objects (see ConvertText).
class NewsData {
public:
    NewsData(std::int32_t id, std::int16_t announce_id, std::int16_t office, std::string title,
             std::string message, std::chrono::sys_seconds display_date,
             std::chrono::sys_seconds push_notification_date);
    // Every member is required; dates are ISO 8601 (without a zone they are read as the device's
    // local time). Throws std::runtime_error naming what is wrong.
    static NewsData FromJson(const nlohmann::json& j);

    std::string GetTitle() const { return ConvertText(Title); }
    std::string GetMessage() const { return ConvertText(Message); }

    // The text of the device's language: "en" on an English device when present, otherwise
    // "def", otherwise "". Throws on text that is not such an array, or that repeats a language.
    static std::string ConvertText(const std::string& jsonText);

    std::int32_t Id;
    std::int16_t AnnounceId;
    std::int16_t Office;
    std::string Title;
    std::string Message;
    std::chrono::sys_seconds DisplayDate;
    std::chrono::sys_seconds PushNotificationDate;
};

// The reply of "news".
struct NewsDataList {
    std::string message;
    std::vector<NewsData> news;
};

// "yyyy/MM/dd" of the time in the device's local time zone.
std::string FormatLocalDate(std::chrono::sys_seconds time);

}  // namespace mirova
