#pragma once

namespace mirova {

// Sends the UI-navigation events of the title scene; its navigation data says which pages each
// one shows.
class TitleUiNavigator {
public:
    static constexpr const char* MAIN_NODE = "MainNode";
    static constexpr const char* SUPPORT = "Support";
    static constexpr const char* TAKE_OVER = "TakeOver";
    static constexpr const char* AGREE_TERM_OF_SERVICE = "AgreeTermOfService";
    static constexpr const char* EXIT_APP_INFO = "ExitAppInfo";

    static void GotoMain();
    static void GotoSupport();
    static void GotoTakeover();
    static void GotoAgreeTermOfService();
    static void GotoExitAppInfo();
};

}  // namespace mirova
