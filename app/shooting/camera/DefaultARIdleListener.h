#pragma once

#include "app/shooting/DrawerMenuSwitch.h"
#include "app/shooting/camera/ARIdleListenerBase.h"
#include "app/shooting/camera/DefaultIdleListener.h"

namespace mirova {

// The AR scene's idle state; the scene may bind a drawer toggle to PushedSwitchDrawerButtonAction.
class DefaultARIdleListener : public DefaultIdleListener<ARIdleListenerBase> {
public:
    // Open: "OpenDrawerMenu"; closed: "ToMain", through the running scene's navigator.
    void PushedSwitchDrawerButtonAction(bool isDrawerMenuOpen) {
        DrawerMenuSwitch::SwitchDrawerMenu(isDrawerMenuOpen);
    }
};

}  // namespace mirova
