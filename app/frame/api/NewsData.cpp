/*
 * Turns a server news entry into range-checked values and picks its text for the device's
 * language. FromJson reads every field through the local helpers, and a failure in one of them
 * throws before an object exists. Title and message are kept as raw JSON text and parsed by
 * ConvertText on each GetTitle or GetMessage call, so a malformed text shows up there and not in
 * FromJson.
 */
#include "app/frame/api/NewsData.h"

#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/frame/api/LocalizeText.h"
#include "engine/net/JsonHelpers.h"
#include "engine/platform/DeviceProfile.h"

namespace mirova {
namespace {

// tm_gmtoff is in seconds east of UTC and includes daylight saving at t: 32400 becomes 540
// minutes.
std::chrono::minutes LocalOffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

std::chrono::sys_seconds ReadDate(const nlohmann::json& j, const char* key) {
    const auto text = engine::net::GetField<std::string>(j, key);
    try {
        // A failure here may mean a missing zone or a malformed date; the second parse, with an
        // offset supplied, tells them apart.
        return engine::net::ParseIsoDateTime(text);
    } catch (const engine::net::JsonError&) {
        // No zone given: the server's local time, taken as the device's.
        const auto offset = LocalOffsetAt(std::time(nullptr));
        try {
            return engine::net::ParseIsoDateTime(text, offset);
        } catch (const engine::net::JsonError& e) {
            // Rethrown with the key, since the parser sees only the text and cannot name the
            // field.
            throw std::runtime_error(std::string("field '") + key + "': " + e.what());
        }
    }
}

template <class T>
T ReadInt(const nlohmann::json& j, const char* key) {
    // Read as 64 bits first so that a value too large for T is refused instead of wrapped: 40000
    // for an int16_t exceeds 32767 and throws.
    const auto v = engine::net::GetField<std::int64_t>(j, key);
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
        throw std::runtime_error(std::string("field '") + key + "' is out of range");
    }
    return static_cast<T>(v);
}

}  // namespace

NewsData::NewsData(std::int32_t id, std::int16_t announce_id, std::int16_t office, std::string title,
                   std::string message, std::chrono::sys_seconds display_date,
                   std::chrono::sys_seconds push_notification_date)
    : Id(id),
      AnnounceId(announce_id),
      Office(office),
      Title(std::move(title)),
      Message(std::move(message)),
      DisplayDate(display_date),
      PushNotificationDate(push_notification_date) {}

NewsData NewsData::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("a news entry is not an object");
    return NewsData(ReadInt<std::int32_t>(j, "id"), ReadInt<std::int16_t>(j, "announce_id"),
                    ReadInt<std::int16_t>(j, "office"), engine::net::GetField<std::string>(j, "title"),
                    engine::net::GetField<std::string>(j, "message"), ReadDate(j, "display_date"),
                    ReadDate(j, "push_notification_date"));
}

std::string NewsData::ConvertText(const std::string& jsonText) {
    // With exceptions off, unparsable text yields a discarded value, which is not an array either,
    // so one check covers both cases.
    const auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_array()) throw std::runtime_error("a news text is not a JSON array");
    std::map<std::string, std::string> texts;
    for (const auto& entry : j) {
        LocalizeText t{engine::net::GetField<std::string>(entry, "lang"),
                       engine::net::GetField<std::string>(entry, "text")};
        // emplace leaves an existing entry alone and returns false in second, which reveals the
        // duplicate.
        if (!texts.emplace(t.Lang, t.Text).second)
            throw std::runtime_error("a news text repeats the language " + t.Lang);
    }
    // An English device whose text has no "en" entry falls through to "def" like any other device.
    if (engine::DeviceProfile::Current().language == "en") {
        if (auto it = texts.find("en"); it != texts.end()) return it->second;
    }
    if (auto it = texts.find("def"); it != texts.end()) return it->second;
    return "";
}

std::string FormatLocalDate(std::chrono::sys_seconds time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 give "2024/03/05".
    return fmt::format("{:04d}/{:02d}/{:02d}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace mirova
