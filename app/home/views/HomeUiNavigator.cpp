/*
 * Maps each Goto method to one named event and hands it to the engine's navigator. No panel is
 * touched here and no state is kept, so what a call changes on screen depends on the navigation
 * data.
 */
#include "app/home/views/HomeUiNavigator.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

// Like the methods below, this returns nothing, so a caller cannot tell from it whether the event
// led to a change.
void HomeUiNavigator::GotoHome() {
    engine::UiNavigator::Send(HOME);
}
void HomeUiNavigator::GotoMenu() {
    engine::UiNavigator::Send(MENU);
}
void HomeUiNavigator::GotoNews() {
    engine::UiNavigator::Send(NEWS);
}
void HomeUiNavigator::GotoNewsDetail() {
    engine::UiNavigator::Send(NEWS_DETAIL);
}
void HomeUiNavigator::GotoCharacters() {
    engine::UiNavigator::Send(CHARACTERS);
}
void HomeUiNavigator::GotoSelectCharacters() {
    engine::UiNavigator::Send(SELECT_CHARACTERS);
}
void HomeUiNavigator::GotoManagementAccount() {
    engine::UiNavigator::Send(MANAGEMENT_ACCOUNT);
}
void HomeUiNavigator::GotoVolume() {
    engine::UiNavigator::Send(VOLUME);
}
void HomeUiNavigator::GotoDeleteCache() {
    engine::UiNavigator::Send(DELETE_CACHE);
}
void HomeUiNavigator::GotoLicense() {
    engine::UiNavigator::Send(LICENSE);
}
void HomeUiNavigator::GotoPrivacyPolicy() {
    engine::UiNavigator::Send(PRIVACY_POLICY);
}
void HomeUiNavigator::GotoSupport() {
    engine::UiNavigator::Send(SUPPORT);
}
void HomeUiNavigator::GotoHelp() {
    engine::UiNavigator::Send(HELP);
}
void HomeUiNavigator::GotoShop() {
    engine::UiNavigator::Send(SHOP);
}
// Showing and hiding the scene selector are two separate events, not one toggle, so the caller
// must pick the direction.
void HomeUiNavigator::GotoShowSelectScene() {
    engine::UiNavigator::Send(SHOW_SELECT_SCENE);
}
void HomeUiNavigator::GotoHideSelectScene() {
    engine::UiNavigator::Send(HIDE_SELECT_SCENE);
}
// Names no panel: the event is the same whichever panel the caller means to close.
void HomeUiNavigator::GotoClose() {
    engine::UiNavigator::Send(CLOSE);
}

}  // namespace mirova
