/*
 * Pairs each navigation event name with a static method that sends it, so that callers need
 * neither the strings nor the engine's navigator. Everything is static, and no instance is needed.
 */
#pragma once

namespace mirova {

// The UI-navigation events that show and hide the home panels; the home
// scene's navigation data says what each one shows and hides.
class HomeUiNavigator {
public:
    // These strings are the link to the navigation data. Changing one here without the same change
    // there breaks the match, and the compiler cannot notice it.
    static constexpr const char* HOME = "Home";
    static constexpr const char* MENU = "Menu";
    static constexpr const char* NEWS = "News";
    static constexpr const char* NEWS_DETAIL = "NewsDetail";
    static constexpr const char* CHARACTERS = "Characters";
    static constexpr const char* SELECT_CHARACTERS = "SelectCharacters";
    static constexpr const char* MANAGEMENT_ACCOUNT = "ManagementAccount";
    static constexpr const char* VOLUME = "Volume";
    static constexpr const char* DELETE_CACHE = "DeleteCache";
    static constexpr const char* LICENSE = "License";
    static constexpr const char* PRIVACY_POLICY = "PrivacyPolicy";
    static constexpr const char* SUPPORT = "Support";
    static constexpr const char* HELP = "Help";
    static constexpr const char* SHOP = "Shop";
    // The scene selector has its own show and hide events, while the other panel names have no
    // hide event of their own here.
    static constexpr const char* SHOW_SELECT_SCENE = "ShowSelectScene";
    static constexpr const char* HIDE_SELECT_SCENE = "HideSelectScene";
    static constexpr const char* CLOSE = "Close";

    // There is one method for each constant above, in the same order; a new event needs both, plus
    // a body that sends it.
    static void GotoHome();
    static void GotoMenu();
    static void GotoNews();
    static void GotoNewsDetail();
    static void GotoCharacters();
    static void GotoSelectCharacters();
    static void GotoManagementAccount();
    static void GotoVolume();
    static void GotoDeleteCache();
    static void GotoLicense();
    static void GotoPrivacyPolicy();
    static void GotoSupport();
    static void GotoHelp();
    static void GotoShop();
    static void GotoShowSelectScene();
    static void GotoHideSelectScene();
    static void GotoClose();
};

}  // namespace mirova
