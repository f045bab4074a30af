/*
 * Each call sends one fixed event name to the UI navigator and keeps no state, so the names must
 * match those in the title scene's navigation data.
 */
#include "app/frame/TitleUiNavigator.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

void TitleUiNavigator::GotoMain() {
    engine::UiNavigator::Send(MAIN_NODE);
}
void TitleUiNavigator::GotoSupport() {
    engine::UiNavigator::Send(SUPPORT);
}
void TitleUiNavigator::GotoTakeover() {
    engine::UiNavigator::Send(TAKE_OVER);
}
void TitleUiNavigator::GotoAgreeTermOfService() {
    engine::UiNavigator::Send(AGREE_TERM_OF_SERVICE);
}
void TitleUiNavigator::GotoExitAppInfo() {
    engine::UiNavigator::Send(EXIT_APP_INFO);
}

}  // namespace mirova
