/*
 * Turns the drawer toggle's value into a navigator call, GotoOpenedDrawerMenu for true and
 * GotoMain for false, or nothing without a navigator.
 */
#include "app/shooting/camera/DefaultARIdleListener.h"

#include "app/frame/CommonDataProvider.h"

namespace mirova {

void DefaultARIdleListener::PushedSwitchDrawerButtonAction(bool isDrawerMenuOpen) {
    const auto& navigator = CommonDataProvider::Instance().CurrentCameraUiNavigator;
    if (!navigator) return;
    if (isDrawerMenuOpen) {
        navigator->GotoOpenedDrawerMenu();
    } else {
        navigator->GotoMain();
    }
}

}  // namespace mirova
