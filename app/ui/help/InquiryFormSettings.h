#pragma once

#include <string>

namespace mirova {

// Settings of the inquiry form page, from "Help/InquiryForm": the outside page
// on making bank transfers that the form's "open_url" message opens.
struct InquiryFormSettings {
    static constexpr const char* SETTINGS_PATH = "Help/InquiryForm";

    std::string bankTransferGuideUrl;

    // Empty values (and an error logged) when the file is missing or unreadable.
    static InquiryFormSettings Read();
};

}  // namespace mirova
