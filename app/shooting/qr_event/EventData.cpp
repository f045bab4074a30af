/*
 * Turns event settings text into an EventData, throwing QrEventDataError when the document or its
 * asset list has the wrong shape.
 */
#include "app/shooting/qr_event/EventData.h"
#include "app/shooting/qr_event/QrEventJson.h"

namespace mirova {

using namespace qr_event_json;

EventData EventData::Parse(std::string_view text) {
    const nlohmann::json doc = ParseText(text, kMaxTextSize, "event settings");
    if (!doc.is_object()) throw QrEventDataError("event settings: not an object");
    std::optional<std::vector<EventAssetData>> assets;
    // A missing or null array leaves `assets` unset, while an empty array gives an empty list.
    if (auto it = doc.find("eventAssetDataArray"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) throw QrEventDataError("\"eventAssetDataArray\" is not an array");
        // The limit is checked before an entry is converted.
        if (it->size() > kMaxAssets) throw QrEventDataError("\"eventAssetDataArray\" has too many entries");
        assets.emplace();
        for (const auto& a : *it) {
            if (!a.is_object()) throw QrEventDataError("an event asset is not an object");
            // The order must match the EventAssetData constructor: five of its parameters share
            // one type, so a swap would still compile.
            assets->emplace_back(Int32(a, "assetType"), Text(a, "assetName"), Text(a, "parameters"),
                                 Text(a, "hash_android"), Text(a, "hash_ios"), Text(a, "advancedDireName"));
        }
    }
    return EventData(Text(doc, "panelImagePath"), Vector(doc, "offsetPosition"),
                     Vector(doc, "offsetEulerAngles"), std::move(assets), Vector(doc, "offsetQrPosition"),
                     Vector(doc, "offsetQrEulerAngles"));
}

}  // namespace mirova
