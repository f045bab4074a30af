/*
 * Routes a state graph on entry: it reads the current menu from HomeDataProvider once and takes
 * the one link that matches, so a later menu change needs a new visit to this state.
 */
#include "app/home/display/SwitchToSelectedHomeMenuType.h"

#include "app/home/HomeDataProvider.h"

namespace mirova {

void SwitchToSelectedHomeMenuType::OnStateBegin() {
    const auto& type = HomeDataProvider::Instance().HomeMenuType();
    if (type.IsHome())
        Transition(homeSelected);
    else if (type.IsCharacter())
        Transition(characterSelected);
    else if (type.IsArScene())
        Transition(arSceneSelected);
    else if (type.IsCameraScene())
        Transition(cameraSceneSelected);
    else if (type.IsShop())
        Transition(shopSelected);
    else if (type.IsMenu())
        Transition(menuSelected);
}

}  // namespace mirova
