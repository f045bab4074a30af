#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirova {

// One entry of the event list: the two path segments of the event's QR link and the name of its
// settings file. An absent key leaves its field empty.
class EventQrData {
public:
    std::optional<std::string> event_id;
    std::optional<std::string> event_no;
    std::optional<std::string> json;

    EventQrData() = default;
    EventQrData(std::optional<std::string> eventId, std::optional<std::string> eventNo,
                std::optional<std::string> jsonName)
        : event_id(std::move(eventId)), event_no(std::move(eventNo)), json(std::move(jsonName)) {}

    // Exact, case-sensitive comparison of both segments.
    bool Equal(std::string_view id, std::string_view no) const {
        return event_id && event_no && *event_id == id && *event_no == no;
    }

    // Longest list text and most entries read; anything larger is refused.
    static constexpr std::size_t kMaxTextSize = 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 4096;

    // Reads the event list (a JSON array of objects). Throws QrEventDataError when the text is no
    // such array, an entry is no object or a field is not text.
    static std::vector<EventQrData> ParseList(std::string_view text);
};

}  // namespace mirova
