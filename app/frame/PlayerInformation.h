#pragma once

#include <string>

namespace mirova {

class ApplicationConfigs;
class PlayerPreference;

// The versions and the stored player id the title shows.
class PlayerInformation {
public:
    // The version for the view is the installed package's version string.
    PlayerInformation(std::string applicationVersion, std::string playerIdInPrefs);

    static PlayerInformation Instance(const ApplicationConfigs& applicationConfigs,
                                      PlayerPreference& playerPreference);

    const std::string& GetApplicationVersion() const { return applicationVersion; }
    const std::string& GetApplicationVersionForView() const { return applicationVersionForView; }
    const std::string& GetPlayerIdInPrefs() const { return playerIdInPrefs; }

private:
    std::string applicationVersion;
    std::string applicationVersionForView;
    std::string playerIdInPrefs;
};

}  // namespace mirova
