/*
 * Turns the text of the event list into entries, stopping at the first wrong entry or field, so a
 * caller gets the whole list or an exception and never a part of it.
 */
#include "app/shooting/qr_event/EventQrData.h"
#include "app/shooting/qr_event/QrEventJson.h"

namespace mirova {

using namespace qr_event_json;

std::vector<EventQrData> EventQrData::ParseList(std::string_view text) {
    const nlohmann::json doc = ParseText(text, kMaxTextSize, "event list");
    if (!doc.is_array()) throw QrEventDataError("event list: not an array");
    // Checked before memory is reserved for the entries.
    if (doc.size() > kMaxEntries) throw QrEventDataError("event list: too many entries");
    std::vector<EventQrData> list;
    list.reserve(doc.size());
    for (const auto& entry : doc) {
        if (!entry.is_object()) throw QrEventDataError("event list: an entry is not an object");
        list.emplace_back(Text(entry, "event_id"), Text(entry, "event_no"), Text(entry, "json"));
    }
    return list;
}

}  // namespace mirova
