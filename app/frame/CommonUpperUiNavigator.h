#pragma once

namespace mirova {

// Sends the UI-navigation events of the loading overlays; the resident upper canvas shows and
// hides them.
class CommonUpperUiNavigator {
public:
    static constexpr const char* SHOW_LOADING = "ShowLoading";
    static constexpr const char* SHOW_SIMPLE_LOADING = "ShowSimpleLoading";
    static constexpr const char* SHOW_COMMUNICATION_LOADING = "ShowCommunicationLoading";
    static constexpr const char* HIDE_LOADING = "HideLoading";

    // The flag is not used: the loading overlay decides what it shows.
    static void ShowLoading(bool withTips = false);
    static void ShowSimpleLoading();
    static void ShowCommunicationLoading();
    static void HideLoading();
};

}  // namespace mirova
