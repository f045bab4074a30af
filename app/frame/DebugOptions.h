#pragma once

#include <string>

namespace mirova {

// The debug console's options page of development builds: switches read by the app's states,
// commands (time scale, the date, the first light, clearing preferences and the bundle cache)
// and texts that show the configuration, the preferences and where the scene graphs are.
// One instance (`Current`), registered with the console by Register() when the app starts.
class DebugOptions {
public:
    static constexpr const char* CommandCategory = "Command";
    static constexpr const char* GeneralCategory = "General";
    static constexpr const char* NullMessage = "-";

    static DebugOptions& Current();
    // Puts this page in the console (the console itself starts only in a development build).
    static void Register();

    bool isDebugVellAccount = false;
    bool isDebugVellAccountLoggedIn = false;
    bool isDebugShopEnter = false;
    bool isForceAssetLoadFails = false;
    bool isForceCharaAssetLoadFails = false;
    bool isForceCharaAssetListFails = false;

    static float TimeScale();
    static void SetTimeScale(float scale);
    // Writes the local date as "yyyy/MM/dd" to the log.
    static void DisplayDateTime();
    // The first light of the scenes (true when there is none); setting it with no light does nothing.
    static bool LightEnabled();
    static void SetLightEnabled(bool enabled);
    static void CacheClear();
    static void AssetBundleCacheClear();
    static std::string ApplicationVersion();
    static std::string ProvisioningApiUrl();
    static std::string PrefsData();
    static std::string StateMachineStatus();

private:
    DebugOptions() = default;
};

}  // namespace mirova
