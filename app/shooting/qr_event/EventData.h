#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shooting/qr_event/EventAssetData.h"
#include "app/shooting/qr_event/SerializableVector3.h"

namespace mirova {

// An event's settings file: the poster and where it floats, the event's assets and the offset of
// the model inside the placed character. Absent keys stay empty; the reader of the file decides
// the defaults.
class EventData {
public:
    std::optional<std::string> panelImagePath;
    std::optional<SerializableVector3> offsetPosition;
    std::optional<SerializableVector3> offsetEulerAngles;
    std::optional<std::vector<EventAssetData>> eventAssetDataArray;
    std::optional<SerializableVector3> offsetQrPosition;
    std::optional<SerializableVector3> offsetQrEulerAngles;

    EventData() = default;
    EventData(std::optional<std::string> panel, std::optional<SerializableVector3> position,
              std::optional<SerializableVector3> euler, std::optional<std::vector<EventAssetData>> assets,
              std::optional<SerializableVector3> qrPosition, std::optional<SerializableVector3> qrEuler)
        : panelImagePath(std::move(panel)),
          offsetPosition(position),
          offsetEulerAngles(euler),
          eventAssetDataArray(std::move(assets)),
          offsetQrPosition(qrPosition),
          offsetQrEulerAngles(qrEuler) {}

    static constexpr std::size_t kMaxTextSize = 1024 * 1024;
    static constexpr std::size_t kMaxAssets = 64;

    // Reads one settings object. Throws QrEventDataError for text that is not such an object or
    // whose fields have the wrong type (numbers must be finite).
    static EventData Parse(std::string_view text);
};

}  // namespace mirova
