/*
 * Reads the form's settings from a JSON resource anew at each call, falling back to default values
 * on failure.
 */
#include "app/ui/help/InquiryFormSettings.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

InquiryFormSettings InquiryFormSettings::Read() {
    InquiryFormSettings settings;
    try {
        auto* text = engine::Resources::Load<engine::TextAsset>(SETTINGS_PATH);
        if (!text) {
            engine::Log::Error("the inquiry form settings \"{}\" are missing", SETTINGS_PATH);
            return settings;
        }
        const auto j = text->Json();
        // A missing key or a value of another type leaves the address empty without a log entry,
        // unlike a missing file or an exception.
        if (j.is_object() && j.contains("bankTransferGuideUrl") && j["bankTransferGuideUrl"].is_string())
            settings.bankTransferGuideUrl = j["bankTransferGuideUrl"].get<std::string>();
    } catch (const std::exception& e) {
        engine::Log::Error("the inquiry form settings \"{}\" cannot be read: {}", SETTINGS_PATH, e.what());
    }
    return settings;
}

}  // namespace mirova
