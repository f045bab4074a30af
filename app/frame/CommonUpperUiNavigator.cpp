/*
 * Turns each call into one event constant for the static navigator. The three show calls share a
 * single hide event, which names no particular overlay.
 */
#include "app/frame/CommonUpperUiNavigator.h"

#include "engine/uinav/UiNavigator.h"

namespace mirova {

void CommonUpperUiNavigator::ShowLoading(bool) {
    engine::UiNavigator::Send(SHOW_LOADING);
}
void CommonUpperUiNavigator::ShowSimpleLoading() {
    engine::UiNavigator::Send(SHOW_SIMPLE_LOADING);
}
void CommonUpperUiNavigator::ShowCommunicationLoading() {
    engine::UiNavigator::Send(SHOW_COMMUNICATION_LOADING);
}
void CommonUpperUiNavigator::HideLoading() {
    engine::UiNavigator::Send(HIDE_LOADING);
}

}  // namespace mirova
