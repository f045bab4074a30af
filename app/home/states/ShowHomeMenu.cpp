/*
 * Switches to the menu, sets its account buttons from the login state and accountType, hides the
 * character and moves on. A missing canvas or menu skips only the registration and button setup.
 */
#include "app/home/states/ShowHomeMenu.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeUiNavigator.h"
#include "app/home/views/HomeViewMenu.h"
#include "engine/core/Log.h"

namespace mirova {

void ShowHomeMenu::OnStateBegin() {
    HomeUiNavigator::GotoMenu();
    if (auto* canvas = HomeCanvas::Instance(false)) {
        if (auto* menu = canvas->GetHomeViewMenu()) {
            canvas->SetActiveCloseButton(menu);
            menu->VisibleAccountButtonGroup(MirovaWebApi::IsLogin());
            // An accountType of 2 passes true; the default 0, like any other value, passes false.
            menu->SetVellAccountConnectButton(accountType.Get() == MirovaWithVellAccount);
        }
    } else {
        engine::Log::Warning("{}: the home canvas is missing", Label());
    }
    if (auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get()) display->Hide();
    TransitionNextState();
}

}  // namespace mirova
