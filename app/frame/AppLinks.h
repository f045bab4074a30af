#pragma once

#include <string>

namespace mirova {

// Addresses the app opens in the browser: its pages in the two app stores and the service's web
// site, from the settings "Config/AppLinks". A missing or unreadable file leaves them empty (the
// browser then refuses to open them) and logs why.
class AppLinks {
public:
    static constexpr const char* SETTINGS_PATH = "Config/AppLinks";

    std::string androidStoreUrl;
    std::string iosStoreUrl;
    std::string webSiteUrl;

    static AppLinks Read();
};

}  // namespace mirova
